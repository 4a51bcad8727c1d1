#include "desk/sheet/sheet_window.h"

#include "core/files/file_utils.h"
#include "core/streams/memory_stream.h"
#include "desk/sheet/sheet_view.h"
#include "resources/tui/commands.h"
#include "tests/support/app/app_test.h"

namespace desk {
namespace {

class SheetWindowTest : public test::AppTest {
protected:
    SheetWindowTest() : AppTest({100, 30}) {}

    TSheetWindow* Window() { return desktop.Find<TSheetWindow>(); }
    Sheet& GetSheet() { return Window()->View().GetSheet(); }

    bool OpenSheet(const std::string& path) {
        auto window = NewSheetWindow({.file = {.path = path, .title = path}});
        if (!window) return false;
        program.InsertWindow(std::move(window));
        return true;
    }

    std::string TextOf(std::string_view name) {
        const TSheetCell* cell = GetSheet().list.FindCell(ParseCellAddress(name).value());
        return cell ? cell->text : "";
    }
    double ValueOf(std::string_view name) {
        const TSheetCell* cell = GetSheet().list.FindCell(ParseCellAddress(name).value());
        return cell ? cell->value.Value() : -1;
    }
};

TEST_F(SheetWindowTest, TypedFormulasFollowTheirCellsIntoTheFileAndBack) {
    ASSERT_TRUE(OpenSheet("C:\\a.wkz"));
    Type("2");
    Press("Down");
    Type("=A1 MOD 3+A1");
    Press("Down Up Up");
    Type("5");
    Press("Down");
    EXPECT_EQ(ValueOf("A2"), 7);
    EXPECT_TRUE(terminal.Shows("7.00"));

    Press("Home Ctrl+N");
    EXPECT_EQ(TextOf("A3"), "=A2MOD3+A2");
    Press("F2");
    EXPECT_FALSE(GetSheet().modified);
    Window()->Close();
    EXPECT_FALSE(Window());

    ASSERT_TRUE(OpenSheet("C:\\a.wkz"));
    EXPECT_EQ(ValueOf("A3"), 7);
    Press("Down");
    Type("=A2*");
    Type("(");
    terminal.Press("Down");
    ExpectMessage("The formula cannot be evaluated: A2");
    Play();
    EXPECT_EQ(TextOf("A2"), "5") << "a mistyped formula keeps the old cell";
}

TEST_F(SheetWindowTest, ComesBackWithTheDesktopFromItsFile) {
    RegisterSheet();
    ASSERT_TRUE(OpenSheet("C:\\a.wkz"));
    Type("42");
    Press("Down F2 Right");
    core::TMemoryStream stream;
    stream.Put(Window());
    Window()->Close();

    stream.Seek(0);
    auto restored = program.ValidView(stream.Get<TSheetWindow>());
    ASSERT_TRUE(restored);
    EXPECT_EQ(restored->View().Cursor(), (CellAddress{1, 1}));
    EXPECT_EQ(restored->View().GetSheet().list.FindCell({0, 0})->text, "42");
}

TEST_F(SheetWindowTest, AFailedSaveKeepsTheWindowOpenAndTheChanges) {
    ASSERT_TRUE(OpenSheet("C:\\missing\\a.wkz"));
    Type("1");
    Press("Down");
    terminal.Press("Enter");  // save at the question
    ExpectMessage("Cannot write to the file");
    Window()->Close();
    Play();
    ASSERT_TRUE(Window());
    EXPECT_TRUE(GetSheet().modified);

    terminal.Press("Esc");  // the question, cancelled
    Window()->Close();
    ASSERT_TRUE(Window());
    terminal.Press("N");
    Window()->Close();
    EXPECT_FALSE(Window());
}

TEST_F(SheetWindowTest, EscLeavesTheCellAndThenClosesTheWindowAskingAboutChanges) {
    ASSERT_TRUE(OpenSheet("C:\\a.wkz"));
    Type("7");
    Press("Esc");
    ASSERT_TRUE(Window()) << "Esc in a cell only gives the cell back";
    EXPECT_EQ(TextOf("A1"), "");

    Type("7");
    Press("Down");
    Press("Esc Esc");  // the second cancels the question about the changes
    ASSERT_TRUE(Window());
    Press("Esc N");
    EXPECT_FALSE(Window());
}

TEST_F(SheetWindowTest, AFileThatCannotBeReadOpensNoSheetAndADamagedOneSaysSo) {
    drive.Write("short.wkz", std::string(300, '\1'));
    ExpectMessage("no spreadsheet, or it is damaged");
    ASSERT_TRUE(OpenSheet("C:\\short.wkz"));
    EXPECT_TRUE(Window()->View().IsUntitled());
    Window()->Close();

    drive.MakeFifo("fifo.wkz");
    ExpectMessage("Cannot read the file");
    EXPECT_FALSE(OpenSheet("C:\\fifo.wkz"));
}

TEST_F(SheetWindowTest, ReplacingRecalculatesAndCancelStops) {
    ASSERT_TRUE(OpenSheet("C:\\a.wkz"));
    for (const char* text : {"2", "=A1*3", "2", "2"}) {
        Type(text);
        Press("Down");
    }
    terminal.Press("F10");
    ExpectShown("Replace...").Type("p");
    ExpectShown("New text");
    terminal.Type("2").Press("Tab").Type("4");
    terminal.Press("Alt+L Enter");
    ExpectShown("Replace this occurrence").Press("Y");  // A1
    terminal.Press("N");                                // A3 stays
    terminal.Press("Esc");                              // A4 stays, and the replacing stops
    Play();
    EXPECT_EQ(TextOf("A1"), "4");
    EXPECT_EQ(ValueOf("A2"), 12) << "the formula follows the replaced number";
    EXPECT_EQ(TextOf("A3"), "2");
    EXPECT_EQ(TextOf("A4"), "2");

    terminal.Press("F10");
    ExpectShown("Replace...").Type("p");
    ExpectShown("New text").Press("Enter");
    ExpectShown("Replace this occurrence").Press("Esc");  // stopping at the first one is no search that failed
    Play();
    EXPECT_EQ(TextOf("A3"), "2");
}

TEST_F(SheetWindowTest, ReplacingAValuePassesOverFormulas) {
    ASSERT_TRUE(OpenSheet("C:\\a.wkz"));
    for (const char* text : {"2", "=1+1", "2"}) {
        Type(text);
        Press("Down");
    }
    terminal.Press("F10");
    ExpectShown("Replace...").Type("p");
    ExpectShown("New text");
    terminal.Type("2").Press("Tab").Type("5").Press("Alt+V Alt+L Enter");
    ExpectShown("Replace this occurrence").Press("Y");  // A1
    ExpectShown("Replace this occurrence").Press("Y");  // A3, with no question at A2
    Play();
    EXPECT_EQ(TextOf("A2"), "=1+1");
    EXPECT_EQ(TextOf("A3"), "5");
}

TEST_F(SheetWindowTest, FormatsAndWidthsCountAsChanges) {
    ASSERT_TRUE(OpenSheet("C:\\a.wkz"));
    Type("1234.5");
    Press("Down F2 Up");
    ASSERT_FALSE(GetSheet().modified);
    terminal.Press("F6").Press("Alt+G").Press("Enter");
    Play();
    EXPECT_TRUE(terminal.Shows("1,234.5"));
    EXPECT_TRUE(GetSheet().modified);
    Press("F2");
    terminal.Press("F4").Press("Right").Press("Enter");
    Play();
    EXPECT_TRUE(GetSheet().modified);
    EXPECT_EQ(GetSheet().widths[0], 12);
}

TEST_F(SheetWindowTest, TheMouseChoosesACellAndDragsABlock) {
    ASSERT_TRUE(OpenSheet("C:\\a.wkz"));
    const int columnB = terminal.Find("     B    ").value().x + 5;
    const int columnC = columnB + 11;
    const int row2 = terminal.Find("    2 ").value().y;
    terminal.Click(columnC, row2 + 1);
    Play();
    EXPECT_EQ(Window()->View().Cursor(), (CellAddress{2, 2}));
    Type("7");
    Press("Enter Esc");
    terminal.Mouse(columnB, row2, host::MouseButton::Left)
        .Mouse(columnC, row2 + 1, host::MouseButton::Left)
        .Mouse(columnC, row2 + 1, {});
    Play();
    Press("Del");
    EXPECT_EQ(TextOf("C3"), "") << "the dragged block B2:C3 was emptied";

    Type("8");
    terminal.Click(columnB, row2 + 1);
    Play();
    EXPECT_EQ(TextOf("C3"), "8") << "a click elsewhere stores what was typed";
    EXPECT_EQ(Window()->View().Cursor(), (CellAddress{1, 2}));
}

TEST_F(SheetWindowTest, ATitleNeverNamesTheFileAndPastesBeyondTheEdgeAreToldOf) {
    auto window = NewSheetWindow({.file = {.path = "C:\\real.wkz", .title = "Report|C:\\other.wkz"}});
    program.InsertWindow(std::move(window));
    EXPECT_EQ(Window()->title, "Report|C:\\other.wkz");
    Type("1");
    Press("Right");
    Type("2");
    Press("Right Home Shift+Right Ctrl+Ins");
    terminal.Press("F5").Press("Ctrl+Y").Type("IV1").Press("Enter");
    Play();
    terminal.Press("Shift+Ins");
    ExpectMessage("1 cells would lie beyond the sheet");
    Play();
    EXPECT_EQ(TextOf("IV1"), "1");
    Press("F2");
    EXPECT_TRUE(drive.Read("real.wkz").size() > 256);
    EXPECT_FALSE(core::FileExists("C:\\other.wkz"));
}

}  // namespace
}  // namespace desk
