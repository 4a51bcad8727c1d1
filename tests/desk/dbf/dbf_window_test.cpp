/*
 * Tests the table window from the keyboard down to the bytes on disk. A sample table is written by
 * an independent program, opened through OpenTable, and edited with queued keys that Play() runs.
 * ReadBack has another reader list the records, so an edit counts when the file holds it and not
 * merely when the screen shows it. Dialogs that appear while a table opens must be expected before
 * OpenTable is called, because they run inside that call.
 */
#include "desk/dbf/dbf_window.h"

#include <filesystem>

#include "core/streams/memory_stream.h"
#include "desk/dbf/dbf_view.h"
#include "resources/desk/database.h"
#include "tests/desk/dbf/sample_table.h"
#include "tests/support/app/app_test.h"
#include "tui/program/program.h"

namespace desk {
namespace {

class DbfWindowTest : public test::AppTest {
protected:
    DbfWindowTest() : AppTest({100, 30}) {}

    TDbfWindow* Window() { return desktop.Find<TDbfWindow>(); }

    bool OpenTable() {
        auto window = NewDbfWindow({.file = {.path = "C:\\people.dbf", .title = "C:\\people.dbf"}});
        // No window comes back for a file that is no table or for a table without records.
        if (!window) return false;
        program.InsertWindow(std::move(window));
        return true;
    }

    // The records as an independent reader sees them: deleted ones are marked.
    std::string ReadBack() const {
        return test::RunPython(R"(
import dbfread
for r in dbfread.DBF('people.dbf', load=True, ignore_missing_memofile=True).records:
    print(r['NAME'], r['BALANCE'], r['BORN'], r['MEMBER'])
for r in dbfread.DBF('people.dbf', load=True, ignore_missing_memofile=True).deleted:
    print('deleted', r['NAME'])
)",
                               drive.HostPath());
    }
};

TEST_F(DbfWindowTest, BrowsesAndEditsStraightIntoTheFile) {
    MakeSampleTable(drive, "db3");
    ASSERT_TRUE(OpenTable());
    EXPECT_TRUE(terminal.Shows("Ann"));
    EXPECT_TRUE(terminal.Shows("1/3"));
    EXPECT_TRUE(terminal.Shows("[C═10,0]")) << terminal.Text();

    // A name, a fifteen-digit number, a logical field turned over, and a record marked deleted.
    terminal.Press("F4").Type("Zed").Press("Enter");
    Play();
    // Taken after the name was changed, so the comparison covers the number alone.
    const std::string before = drive.Read("people.dbf");
    terminal.Press("Right F4").Press("Ctrl+Y").Type("1234567890123.45").Press("Enter");
    Play();
    const std::string after = drive.Read("people.dbf");
    ASSERT_EQ(before.size(), after.size());
    std::size_t changed = 0;
    for (std::size_t i = 0; i < before.size(); ++i) changed += before[i] != after[i];
    // The balance is 18 bytes wide, so an edit that rewrote neighbouring fields would exceed this
    // count. Bytes that happen to stay the same lower it.
    EXPECT_LE(changed, 18u) << "only the bytes of the field change";

    // Two steps right of the balance is the logical field, where F4 turns the value over at once
    // without an entry line. Down then moves to Bob, whom F8 marks as deleted.
    Press("Right Right F4 Down F8");
    EXPECT_EQ(ReadBack(),
              "Zed 1234567890123.45 1990-05-17 False\n"
              "Carol 0.0 None True\n"
              "deleted Bob\n");
    // The record never left the file, so a second F8 takes the mark away and Bob returns with his
    // values.
    Press("F8");
    EXPECT_EQ(ReadBack(),
              "Zed 1234567890123.45 1990-05-17 False\n"
              "Bob -3.0 1985-01-02 False\n"
              "Carol 0.0 None True\n");
}

TEST_F(DbfWindowTest, SearchesShowMemosAndSayWhenNothingIsLeft) {
    MakeSampleTable(drive, "db3");
    ASSERT_TRUE(OpenTable());
    terminal.Press("End F6");
    ExpectShown("A note on Ann").Then([] { EXPECT_EQ(tui::TheTopView()->GetHelpCtx(), Help::DatabaseWindow); });
    // The search ignores case, so "car" finds Carol in record 2, counted from zero.
    terminal.Press("Enter F7").Type("car").Press("Alt+A Enter");
    Play();
    EXPECT_EQ(Window()->View().Place().currentRecord, 2);
    EXPECT_EQ(Window()->View().Place().currentField, 0);
    terminal.Press("Shift+F7");
    ExpectMessage("The text was not found");
    Play();
    // A search that fails leaves the cursor where it was.
    EXPECT_EQ(Window()->View().Place().currentRecord, 2);
}

TEST_F(DbfWindowTest, AskAgainForWhatDoesNotFitOrIsNoDate) {
    MakeSampleTable(drive, "db3");
    ASSERT_TRUE(OpenTable());
    terminal.Press("Right F4").Press("Ctrl+Y").Type("12345678901234567890").Press("Enter");
    ExpectMessage("does not fit into the field of 18");
    // After the message the entry is still open, so Ctrl+Y clears it and a new value can be typed
    // without F4. -7.126 is rounded to the field's two decimals, -7.13.
    terminal.Press("Ctrl+Y").Type("-7.126").Press("Enter");
    Play();
    terminal.Press("Right F4").Press("Ctrl+Y").Type("29.02.1900").Press("Enter");
    ExpectMessage("There is no such date");
    terminal.Press("Ctrl+Y").Type("29.02.2000").Press("Enter");
    Play();
    const std::string read = ReadBack();
    EXPECT_NE(read.find("Ann -7.13 2000-02-29 True"), std::string::npos) << read;
}

TEST_F(DbfWindowTest, DamagedTablesAndMemosAreReported) {
    MakeSampleTable(drive, "db3");
    const std::string sound = drive.Read("people.dbf");

    // Forty bytes end within the header, so there is nothing to repair and no window opens.
    drive.Write("people.dbf", sound.substr(0, 40));
    ExpectMessage("This is no table");
    EXPECT_FALSE(OpenTable());

    // The header counts three records; without the last the user chooses the count that the file holds.
    const std::size_t recordLength = static_cast<unsigned char>(sound[10]) | static_cast<unsigned char>(sound[11]) << 8;
    // The extra byte taken off is the end mark after the last record.
    drive.Write("people.dbf", sound.substr(0, sound.size() - 1 - recordLength));
    ExpectShown("but the file holds 2").Press("N");
    ASSERT_TRUE(OpenTable());
    EXPECT_TRUE(terminal.Shows("1/2"));
    Window()->Close();

    drive.Write("people.dbf", sound);
    // The first memo starts at byte 512, after the header block, so 8 bytes of its text remain and
    // its end is missing.
    drive.Write("people.dbt", drive.Read("people.dbt").substr(0, 520));
    ASSERT_TRUE(OpenTable());
    terminal.Press("Right Right Right Right F6");
    ExpectMessage("This memo cannot be read");
    Play();
}

TEST_F(DbfWindowTest, AFieldThatAShortRecordCutsIsEditedWithinTheRecord) {
    MakeSampleTable(drive, "db3");
    std::string table = drive.Read("people.dbf");
    const std::size_t headerLength = static_cast<unsigned char>(table[8]) | static_cast<unsigned char>(table[9]) << 8;
    // The deletion mark takes one byte and the name ten, so the balance begins at 11 and 20 - 11 =
    // 9 bytes remain.
    constexpr char kRecordLength = 20;  // the balance, from offset 11, keeps 9 of its 18 bytes
    table[10] = kRecordLength;
    table[11] = 0;
    drive.Write("people.dbf", table);

    ExpectMessage("It gives records of 20 bytes");
    ExpectShown("but the file holds").Press("Y");
    ASSERT_TRUE(OpenTable());
    terminal.Press("Right F4").Press("Ctrl+Y").Type("5").Press("Enter");
    Play();
    const std::string after = drive.Read("people.dbf");
    // The number is formatted for the 9 bytes that are left, not for the 18 that the field
    // declares.
    EXPECT_EQ(after.substr(headerLength + 11, 9), "     5.00");
    // The bytes from the second record on must be unchanged, which shows that the edit did not run
    // over the record's end.
    EXPECT_EQ(after.substr(headerLength + kRecordLength), table.substr(headerLength + kRecordLength));
}

TEST_F(DbfWindowTest, ComesBackWithTheDesktopWhileItsTableIsThere) {
    RegisterDbf();
    MakeSampleTable(drive, "db3");
    ASSERT_TRUE(OpenTable());
    // Record, field and translation all move away from their defaults, so a restored window that
    // merely started afresh would fail.
    Press("Down Right Ctrl+T");
    core::TMemoryStream stream;
    stream.Put(Window());
    Window()->Close();

    stream.Seek(0);
    auto restored = program.ValidView(stream.Get<TDbfWindow>());
    ASSERT_TRUE(restored);
    EXPECT_EQ(restored->View().Place().currentRecord, 1);
    EXPECT_EQ(restored->View().Place().currentField, 1);
    EXPECT_EQ(restored->View().Translation().CodePageName(), "WIN");

    std::filesystem::remove(drive.HostPath("people.dbf"));
    // The first Get moved the stream to its end, so it is set back to read the same window again,
    // now without its table.
    stream.Seek(0);
    EXPECT_FALSE(program.ValidView(stream.Get<TDbfWindow>()));
}

TEST_F(DbfWindowTest, AnEmptyTableShowsItsFieldsAndOpensNoWindow) {
    test::RunPython(
        "import dbf\ndbf.Table('people', 'name C(10); n N(5,1)', dbf_type='db3').open(dbf.READ_WRITE).close()\n",
        drive.HostPath());
    // The list of fields appears while the table is being opened, and Enter closes it.
    ExpectShown("Numeric").Press("Enter");
    EXPECT_FALSE(OpenTable());
}

}  // namespace
}  // namespace desk
