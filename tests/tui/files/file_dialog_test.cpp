/*
 * Runs the file dialog and the file menu against a small test drive and checks the names that come
 * back, along with the listing, name completion and capitalization beneath them. The keys are
 * queued before the modal call, which plays them and returns the result. Both ways of running the
 * dialog are used: through a helper that returns a full path, or an empty string on cancel, and as
 * an object whose ending command and file name are read afterwards.
 */
#include "tui/files/file_dialog.h"

#include "core/files/drive_settings.h"
#include "core/streams/memory_stream.h"
#include "resources/tui/file_dialog.h"
#include "tests/support/tui/tui_test.h"
#include "tui/files/file_entry.h"
#include "tui/files/file_menu.h"

namespace test {
namespace {

using namespace core;
using namespace tui;

// The drive holds two names that differ only in case, a hidden file, a directory with tildes,
// which mark hot keys in labels, and a link to a directory.
class FileDialogTest : public TuiTest {
protected:
    FileDialogTest() {
        for (const char* name : {"a.txt", "notes.txt", "Notes.txt", "b.pas", ".hidden", "c++/main.c", "Docs/~x~/y"}) {
            drive.Write(name, "contents");
        }
        drive.MakeLink("link", "c++");
    }

    std::string Ask(std::string_view mask) { return ExecFileDialog(mask, "Open", "~N~ame", kOpenFileButtons, 3); }
};

// Puts a space after each name, so one string comparison checks both order and completeness.
std::string Names(const std::vector<FileEntry>& entries) {
    std::string names;
    for (const FileEntry& entry : entries) names += entry.name + ' ';
    return names;
}

TEST_F(FileDialogTest, ListsEveryNameInOrder) {
    const FileListing root = ReadFileEntries("C:\\", "*.*");
    // Sorting ignores case first, which puts b.pas before Notes.txt; the capital then comes before
    // its small twin.
    EXPECT_EQ(Names(root.files), "a.txt b.pas Notes.txt notes.txt ");
    EXPECT_EQ(Names(root.directories), "c++ Docs link C Z ");
    // The mask filters files only: with "*.h" the parent and the drives are still listed. The root
    // has no ".." entry.
    EXPECT_EQ(Names(ReadFileEntries("C:\\link\\", "*.h").directories), ".. C Z ");

    GetDriveSettings().showHidden = true;
    EXPECT_EQ(Names(ReadFileEntries("C:\\", "*h*").files), ".hidden ");
    GetDriveSettings() = {};
}

TEST_F(FileDialogTest, TheMaskCompletesWhatIsTyped) {
    const char* const cases[][3] = {
        {" new ", "*.pas", "C:\\c++\\new.pas"},
        {"new", "*.*", "C:\\c++\\new"},
        {"new.", "*.pas", "C:\\c++\\new"},
        {"n*", "*.p??", "C:\\c++\\n*.p??"},
        {"", "*.c", "C:\\c++\\*.c"},
        {"..", "*.c", "C:\\"},
        {"/docs", "*.c", "C:\\Docs"},
        {"../docs/Y.z", "*", "C:\\Docs\\Y.z"},
        {"\"a b\"", "*", "C:\\c++\\a b"},
        {"Z:\\x", "*.c", "Z:\\x.c"},
        {"..\\NOTES.txt", "*", "C:\\NOTES.txt"},
    };
    for (const auto& [typed, mask, full] : cases) EXPECT_EQ(CompleteFileName(typed, "C:\\c++\\", mask), full) << typed;
}

TEST_F(FileDialogTest, MasksAndDirectoriesKeepItOpenAndAFileEndsIt) {
    terminal.Type("*.pas").Press("Enter").Then([&] {
        EXPECT_TRUE(terminal.Shows("C:\\*.pas"));
        EXPECT_FALSE(terminal.Shows("a.txt"));
    });
    terminal.Press("Alt+N").Type("docs").Press("Enter Down Enter").WaitFor("C:\\Docs\\~x~\\*.pas");
    terminal.Press("Alt+N").Type("/c++/*.c").Press("Enter Enter");
    EXPECT_EQ(Ask(""), "C:\\c++\\main.c");
    EXPECT_EQ(HistoryStr(3, 0), "C:\\c++\\main.c");
}

TEST_F(FileDialogTest, TheListsAreWalkedByKeysAndMouse) {
    // The letter n jumps to Notes.txt, and Down reaches notes.txt.
    terminal.Press("Tab n Down Enter");
    EXPECT_EQ(Ask("*.txt"), "C:\\notes.txt");

    // With no file to list, Tab goes to the directories.
    terminal.Press("Tab l Enter Left").Then([&] { EXPECT_TRUE(terminal.Shows("main.c       8")) << terminal.Text(); });
    terminal.DoubleClick(22, 8);
    TFileDialog dialog("*.c", "Open", "Name", kOpenFileButtons, 3);
    EXPECT_EQ(desktop.ExecView(dialog), Cmd::FileOpen);
    // The path keeps the link's name instead of the directory c++ that it leads to.
    EXPECT_EQ(dialog.GetFileName(), "C:\\link\\main.c");
}

TEST_F(FileDialogTest, BadNamesAreRefusedWithTheirReason) {
    const std::pair<std::string, const char*> cases[] = {{"gone\\*.c", "no such drive or directory"},
                                                         {"Q:\\file", "no such drive or directory"},
                                                         {"a|b", "cannot have this name"},
                                                         {std::string(254, 'x'), "cannot have this name"}};
    for (const auto& [name, reason] : cases) {
        // The first Enter submits the name, the second closes the message, and Esc cancels the
        // dialog that is still open, hence the empty result.
        terminal.Type(name).Press("Enter").WaitFor(reason).Press("Enter Esc");
        EXPECT_EQ(Ask("*.*"), "") << name;
    }
}

TEST_F(FileDialogTest, ANameFullOfEscapesIsNotCut) {
    std::string name;
    for (int i = 0; i < 70; ++i) name += "語";
    drive.Write("far/" + name);
    terminal.Press("Tab Enter");
    EXPECT_EQ(Ask("far\\*").size(), 7 + 70 * 6U);
}

TEST_F(FileDialogTest, ALoadedDialogReadsBothListsAgain) {
    TMemoryStream stream;
    stream.Put(TFileDialog("*.txt", "Open", "Name", kOpenFileButtons, 3));
    // Writing leaves the position at the end, so reading must start over.
    stream.Seek(0);
    const auto dialog = stream.Get<TFileDialog>();
    ASSERT_TRUE(dialog);
    terminal.WaitFor("Docs\\").Press("Tab Enter");
    EXPECT_EQ(desktop.ExecView(*dialog), Cmd::FileOpen);
    EXPECT_EQ(dialog->GetFileName(), "C:\\a.txt");
}

// A word starts after anything that is not a letter, so the hyphen in dark-blue raises the b and
// the dot raises the p of pal.
TEST(ProperCase, LowersOnlyLatinCapitalsAfterALetter) {
    const std::pair<std::string_view, std::string_view> cases[] = {
        {"DARK BLUE.PAL", "Dark Blue.Pal"},
        {"dark-blue_2.pal", "Dark-Blue_2.Pal"},
        {"\x8C\x8E\x90\x85.PAL", "\x8C\x8E\x90\x85.Pal"},  // МОРЕ.PAL keeps its Cyrillic capitals
        {"\xAC\xAE\xE0\xA5 \xAC\xAE\xE0\xA5", "\x8C\xAE\xE0\xA5 \x8C\xAE\xE0\xA5"},  // море море: each word's first
        {"\x8CZ", "\x8Cz"},  // a Latin capital after a Cyrillic letter
    };
    for (const auto& [name, shown] : cases) EXPECT_EQ(ProperCase(name), shown) << name;
}

// The menu shows "Dark 1998.Pal" but returns the name as the drive spells it, DARK 1998.pal, and
// finds the current entry whatever its case. The key a gives DARK 1010.pal, the eleventh DARK
// file, not a name that starts with a. Other and None come back as kinds with an empty path, so
// they can't be mistaken for files.
TEST_F(TuiTest, TheFileMenuGivesRealNamesAndKeepsItsExtrasApart) {
    using Kind = FileMenuChoice::Kind;
    for (int i = 1000; i < 2010; ++i) drive.Write("pal/DARK " + std::to_string(i) + ".pal", "x");
    drive.Write("pal/a empty.pal");
    drive.Write("pal/a other.txt", "x");
    const FileMenu menu{
        .directory = "C:\\pal\\", .masks = "*.PAL", .current = "dark 1998.PAL", .offerOther = true, .offerNone = true};

    const std::tuple<const char*, Kind, const char*> cases[] = {{"Enter", Kind::File, "C:\\pal\\DARK 1998.pal"},
                                                                {"a", Kind::File, "C:\\pal\\DARK 1010.pal"},
                                                                {"Space", Kind::Other, ""},
                                                                {"Backspace", Kind::None, ""},
                                                                {"Esc", Kind::Cancelled, ""}};
    for (const auto& [key, kind, path] : cases) {
        terminal.WaitFor("Dark 1998.Pal").Press(key);
        const FileMenuChoice choice = SelectFileFromMenu(menu);
        EXPECT_EQ(choice.kind, kind) << key;
        EXPECT_EQ(choice.path, path) << key;
    }
}

TEST_F(TuiTest, ALongFileMenuLeavesTheMenuBarAndTheStatusLineFree) {
    for (int i = 10; i < 50; ++i) drive.Write("pal/p" + std::to_string(i) + ".pal", "x");
    std::string top, bottom;
    // The rows are copied while the menu is open, before Esc; afterwards the screen would prove
    // nothing.
    terminal.WaitFor("P10.Pal").Then([&] {
        top = terminal.Row(0);
        bottom = terminal.Row(24);
    });
    terminal.Press("Esc");
    SelectFileFromMenu({.directory = "C:\\pal\\", .masks = "*.pal"});
    for (const std::string& row : {top, bottom}) EXPECT_EQ(row.find("\u2500"), std::string::npos) << row;
}

}  // namespace
}  // namespace test
