/*
 * Drives user menus, file associations, viewer lists and numbered command blocks through the
 * running application, then executes the shell scripts they produce and looks at the files left on
 * the test drive. Each test writes its list or menu file first, queues the keys on `terminal`, and
 * only then sends the command, because the menu takes its keys while the command is being handled.
 * Finished requests collect in `handOvers`, where `RunLast` picks up the newest; a derived fixture
 * runs each request at the moment it is handed over. The two `MenuFile` tests give lines straight
 * to the parsers and need no application.
 */
#include "app/usermenu/user_menu.h"

#include <cstdlib>

#include "app/open/associations.h"
#include "app/open/open_file.h"
#include "app/usermenu/menu_file.h"
#include "app/usermenu/metachars.h"
#include "host/process/script_writer.h"
#include "panels/panel/file_panel.h"
#include "panels/window/panel_window.h"
#include "resources/app/commands.h"
#include "resources/panels/commands.h"
#include "tests/support/main/main_app_test.h"
#include "tui/program/desktop.h"
#include "tui/text/hot_text.h"
#include "tui/views/window.h"

namespace app {
namespace {

// A request in `handOvers` has not run yet. An empty list therefore shows that no command was
// chosen, and a file made by a command appears only after `RunLast`.
class UserCommands : public test::MainAppTest {
protected:
    // Does what the loader would with the last request.
    int RunLast() const {
        // `back()` needs at least one request, so tests assert the size of `handOvers` before they
        // call this. `std::get` throws if the last task is not a script.
        const std::string source = std::get<host::messages::Script>(handOvers.back().task).source;
        // The result is the raw status of `std::system`, where 0 means that the last command of
        // the script succeeded. The single quotes keep blanks in the host path together.
        return std::system(("cd '" + drive.HostPath() + "'; " + source).c_str());
    }

    // The sizes are chosen for the `%` signs: the active file has size 0, the edge case for a
    // ratio, and the other one has 5 packed bytes out of 10, which gives 50%.
    static PanelFilesQuery Files(std::string active, std::string other = "x.y") {
        return {.active = PanelFile{.directory = "C:\\", .name = std::move(active), .size = 0},
                .other = PanelFile{.directory = "C:\\", .name = std::move(other), .size = 10, .packedSize = 5}};
    }
};

TEST_F(UserCommands, NamesGoIntoCommandsAsTheyAreWhereverTheyLand) {
    // The name holds a blank, a semicolon, a command substitution, both kinds of quote and
    // backticks. If the shell read any part of it as code, `touch X` could leave a file that the
    // last check looks for.
    const std::string hostile = "a b;$(touch X)'\"`x`.txt";
    drive.Write(hostile, "one");
    // The same name lands bare, in single quotes, in double quotes, after a backslash and after a
    // path prefix. Quoting that suits only one of these places would break the copy in another.
    // Each line has its own output file, so one failure does not hide behind another's success.
    for (const char* line : {"cp #.# out1", "cp '#.#' out2", "cp \"#.#\" out3", "cp #\\#.# out4", "cp ./#.# out5"}) {
        host::ShellText command;
        ASSERT_TRUE(ExpandMetachars(command, line, Files(hostile)));
        // Expansion alone hands nothing over, so the script is queued here by hand for `RunLast`.
        handOvers.push_back({.task = host::messages::Script{host::CommandToScript(command.Text())}});
        EXPECT_EQ(RunLast(), 0) << line;
    }
    for (const char* out : {"out1", "out2", "out3", "out4", "out5"}) EXPECT_EQ(drive.Read(out), "one") << out;
    EXPECT_FALSE(drive.Exists("X"));
}

TEST_F(UserCommands, SignsAreReadOnceAndDoubledOnesReachTheShell) {
    struct Case {
        const char* text;
        const char* expanded;
    };
    // The active file is `$!#.x` and the other is `x.y`. `#.#` gives `$!#.x` with its signs
    // intact, which shows that inserted names are not scanned again. A doubled sign gives one, so
    // `&&&&` is needed for the shell's `&&`. The unknown `#%Q` stays as written.
    const Case cases[] = {
        {"!! && ## $$HOME", "! & # $HOME"}, {"a &&&& b", "a && b"},
        {"#.# &.&", "$!#.x x.y"},           {"[#] [.#] [&]", "[$!#] [.x] [x]"},
        {"#%R &%R #%S &%C", "0% 50% 0 5"},  {"#%Q", "#%Q"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ExpandMetachars(c.text, Files("$!#.x"), RawForm::Plain), c.expanded) << c.text;
    // In a title a tilde marks the hot letter. The inserted name is enclosed in literal marks so
    // that its own tildes are shown, while those of the title around it keep their meaning.
    EXPECT_EQ(ExpandMetachars("~#~", Files("~a~"), RawForm::Title),
              std::string("~") + tui::kLiteralMark + "~a~" + tui::kLiteralMark + "~");
}

TEST_F(UserCommands, AnAssociationCopiesAHostileNameAndRunsNothingElse) {
    // The indented `txt {false}` must not be the entry that is used: it would make `RunLast`
    // return a failure and leave no `out`. The `doc` line opens three braces and closes one, and
    // the last check expects no command from it.
    home.Write("start/QV.EXT", "; Enter on texts\n  txt {false}\ntxt {cp #.# out}\ndoc {{x {false}\n");
    drive.Write("a b;$(touch X).txt", "text");
    ASSERT_TRUE(RunFileUnderCursor("C:\\a b;$(touch X).txt"));
    ASSERT_EQ(handOvers.size(), 1u);
    EXPECT_EQ(RunLast(), 0);
    EXPECT_EQ(drive.Read("out"), "text");
    EXPECT_FALSE(drive.Exists("X"));
    EXPECT_FALSE(RunFileUnderCursor("C:\\a.doc"));
}

TEST_F(UserCommands, AListThatOthersMayChangeShowsItsCommandFirst) {
    drive.Write("QV.EXT", "txt {touch ran}\n");
    // Mode 0666 lets every user of the host write the list, and that is what brings up the
    // question here.
    drive.SetMode("QV.EXT", 0666);
    drive.Write("a.txt");
    terminal.WaitFor("touch ran").Press("n");
    // The result is true although the answer was no: the file was dealt with, and the caller need
    // not try anything else. Only the empty `handOvers` tells that nothing ran.
    EXPECT_TRUE(RunFileUnderCursor("C:\\a.txt"));
    EXPECT_TRUE(handOvers.empty());
}

TEST_F(UserCommands, AViewerListOutsideTheStartDirectoryAsksFirst) {
    // Each list matches just one of the two files, so the file opened decides which list is used:
    // `a.txt` the one in the start directory, `b.log` the one on the drive. `#` gives the name
    // without its extension, hence `own-a`.
    home.Write("start/QV.VWR", "*.txt: *touch own-#\n");
    drive.Write("QV.VWR", "; here\n*.log: touch here-#\n");
    drive.Write("a.txt");
    drive.Write("b.log");
    OpenViewer(ViewerChoice::Usual, {.path = "C:\\a.txt"});
    ASSERT_EQ(handOvers.size(), 1u);
    RunLast();
    EXPECT_TRUE(drive.Exists("own-a"));

    terminal.WaitFor("touch here-b").Press("n");
    OpenViewer(ViewerChoice::Usual, {.path = "C:\\b.log"});
    // The count is still the one from `a.txt`, so the refused command was not handed over.
    EXPECT_EQ(handOvers.size(), 1u);
}

TEST(MenuFile, HeadersGiveLevelsKeysAndTheLoaderOption) {
    // Four of these lines are items. `>>2` sets the loader option at level 2, and `f12` is read in
    // either case. F13 is not a known key, so that item has none, and a bare `>1` is an item with
    // an empty title. Level 0 and a level that is no digit make no item.
    const std::vector<std::string> lines{";comment",       ">1 F3 Build", "make",  ">>2 f12 Deeper",
                                         "<Where",         "<=here",      "ls %3", ">1 F13 No key",
                                         ">0 Not an item", ">x Nor this", ">1"};
    const std::vector<UserMenuItem> items = ReadMenuItems(lines);
    ASSERT_EQ(items.size(), 4u);
    EXPECT_EQ(items[0].hotKey, host::Key::F3);
    EXPECT_EQ(items[1].hotKey, host::Key::F12);
    EXPECT_TRUE(items[1].loaderOption);
    EXPECT_EQ(items[1].level, 2);
    EXPECT_EQ(items[2].hotKey, host::Key::None);
    EXPECT_EQ(items[3].title, "");

    // The block runs from the item's header to the next one. `<Where` gives the label of the
    // question and `<=here` its default text; neither is left among the commands. `%3` stays
    // unexpanded at this stage.
    const MenuBlock block = ReadMenuBlock(lines, items[1]);
    EXPECT_EQ(block.commands, std::vector<std::string>{"ls %3"});
    EXPECT_EQ(block.label, "Where");
    EXPECT_EQ(block.defaultText, "here");
    EXPECT_TRUE(block.asksParameter);
    EXPECT_EQ(ReadMenuBlock(lines, items[0]).commands, std::vector<std::string>{"make"});
}

TEST(MenuFile, ACommandBlockEndsAtTheNextHeaderAndDropsComments) {
    // The character between `>` and the number is the session prefix, here `[`. A comment after a
    // command goes together with the blank before it, so `echo a ; not this` becomes `echo a`, and
    // a line that is all comment leaves no empty command.
    const std::vector<std::string> lines{">4", "four", ">[5 ; the fifth", "echo a ; not this", ";skipped", "echo b",
                                         ">6", "six"};
    const auto block = FindCommandBlock(lines, 5);
    ASSERT_TRUE(block);
    EXPECT_EQ(block->sessionPrefix, '[');
    EXPECT_EQ(block->block.commands, (std::vector<std::string>{"echo a", "echo b"}));
    // No header has the number 7, so the result is empty.
    EXPECT_FALSE(FindCommandBlock(lines, 7));
}

TEST_F(UserCommands, AMenuItemRunsItsBlockWithTheTypedParameter) {
    // The quotes round `%3` belong to the menu's own command and keep the typed `a b` one
    // argument; without them `touch` would make two files.
    drive.Write("qv.mnu", "; mine\n>1 ~T~ouch\n<Name\ntouch \"%3\"\n>1 ~O~ther\ntouch other\n");
    terminal.WaitFor("Other").Press("t").WaitFor("Name").Type("a b").Press("Enter");
    Send(Cmd::LocalUserMenu);
    ASSERT_EQ(handOvers.size(), 1u);
    RunLast();
    EXPECT_TRUE(drive.Exists("a b"));
    EXPECT_FALSE(drive.Exists("other"));
}

TEST_F(UserCommands, AFunctionKeyChoosesItsItemInASubmenuToo) {
    drive.Write("qv.mnu", ">1 ~T~ools\n>2 F5 Deep\ntouch deep\n>1 F3 Top\ntouch top\n");
    // Enter opens the submenu of the first item, and F5 is pressed only once `Deep` is on the
    // screen. The second round shows that F3 works from the top level as well.
    terminal.WaitFor("Tools").Press("Enter").WaitFor("Deep").Press("F5");
    Send(Cmd::LocalUserMenu);
    ASSERT_EQ(handOvers.size(), 1u);
    RunLast();
    EXPECT_TRUE(drive.Exists("deep"));
    terminal.WaitFor("Top").Press("F3");
    Send(Cmd::LocalUserMenu);
    ASSERT_EQ(handOvers.size(), 2u);
    RunLast();
    EXPECT_TRUE(drive.Exists("top"));
}

TEST_F(UserCommands, F4InTheMenuEditsItsFileAndRunsNoItem) {
    drive.Write("qv.mnu", ">1 ~T~ouch\ntouch ran\n");
    std::vector<std::string> edited;
    // `FileTools()` is shared state that outlives the test, and the lambda refers to the local
    // `edited`, so the hook must be cleared before the test ends. It returns null because only the
    // requested path matters here.
    FileTools().newEditor = [&edited](const EditRequest& request) {
        edited.push_back(request.path);
        return nullptr;
    };
    terminal.WaitFor("Touch").Press("F4");
    Send(Cmd::LocalUserMenu);
    // Events still waiting are played before the hook is cleared; a late edit would otherwise miss
    // `edited`.
    Play();
    FileTools() = {};
    EXPECT_TRUE(handOvers.empty());
    EXPECT_EQ(edited, std::vector<std::string>{"C:\\qv.mnu"});
}

// The shipped menu's "F4 Details of the file" showed F4, which opened the menu file in the editor instead.
TEST_F(UserCommands, AnItemTitledF4TakesThatKeyBeforeTheEditOfTheFile) {
    drive.Write("qv.mnu", ">1 ~T~ools\n>2 F4 Deep\ntouch deep\n");
    std::vector<std::string> edited;
    FileTools().newEditor = [&edited](const EditRequest& request) {
        edited.push_back(request.path);
        return nullptr;
    };
    terminal.WaitFor("Tools").Press("Enter").WaitFor("Deep").Press("F4");
    Send(Cmd::LocalUserMenu);
    // The hook goes before the first `ASSERT`, which could leave the test early with a hook that
    // refers to a dead local.
    FileTools() = {};
    EXPECT_TRUE(edited.empty());
    ASSERT_EQ(handOvers.size(), 1u);
    RunLast();
    EXPECT_TRUE(drive.Exists("deep"));
}

// The status line showed "F4 Edit" while an item's title took F4, which then ran the item; Shift+F4 edits the file in
// every menu, and is the key that the line shows there. A menu that an association gives has no file to edit: the
// line offered the edit, and F4 closed the menu without a word.
TEST_F(UserCommands, TheMenuOffersTheEditOfItsFileOnlyOnKeysThatDoIt) {
    struct Case {
        const char* what;
        const char* menu;
        const char* shown;
        const char* hidden;
    };
    // The blanks round the texts matter. `Shift+F4 Edit` contains `F4 Edit`, but not with a blank
    // in front of it, so ` F4 Edit ` can be searched for as hidden while the longer hint is shown.
    const Case cases[] = {
        {"F4 free", ">1 ~T~ouch\ntouch ran\n", " F4 Edit ", "Shift+F4"},
        {"F4 taken", ">1 F4 ~T~ouch\ntouch ran\n", " Shift+F4 Edit ", " F4 Edit "},
    };
    std::vector<std::string> edited;
    FileTools().newEditor = [&edited](const EditRequest& request) {
        edited.push_back(request.path);
        return nullptr;
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        drive.Write("qv.mnu", c.menu);
        // Shift+F4 is tried in both menus, even where the line shows plain F4. The click goes to
        // whichever hint is shown.
        for (const char* key : {"Shift+F4", "click"}) {
            SCOPED_TRACE(key);
            edited.clear();
            terminal.WaitFor("Touch").Then([&] {
                // The added blank lets a hint at the very end of the row match a text that ends in
                // a blank.
                const std::string status = terminal.Row(24) + " ";
                EXPECT_NE(status.find(c.shown), std::string::npos) << status;
                EXPECT_EQ(status.find(c.hidden), std::string::npos) << status;
            });
            if (std::string_view(key) == "click") {
                // Takes off the blank at each end: ` F4 Edit ` has nine characters, and the seven
                // between them are clicked.
                terminal.ClickOn(std::string(c.shown).substr(1, std::string(c.shown).size() - 2));
            } else {
                terminal.Press(key);
            }
            Send(Cmd::LocalUserMenu);
            Play();
            EXPECT_TRUE(handOvers.empty());
            EXPECT_EQ(edited, std::vector<std::string>{"C:\\qv.mnu"});
        }
    }

    drive.Write("type.mnu", ">1 F5 ~T~ouch\ntouch ran\n");
    edited.clear();
    // Both keys must leave the menu open, so the script looks for its item after them and needs
    // Esc to close it.
    terminal.WaitFor("Touch")
        .Then([&] { EXPECT_EQ(terminal.Row(24).find("Edit"), std::string::npos) << terminal.Row(24); })
        .Press("F4")
        .Press("Shift+F4")
        .Then([&] { EXPECT_TRUE(terminal.Shows("Touch")); })
        .Press("Esc");
    UserMenuFromFile("C:\\type.mnu");
    Play();
    FileTools() = {};
    EXPECT_TRUE(edited.empty());
    EXPECT_TRUE(handOvers.empty());
}

// The top menu has room for titles of 30 columns at least, and for its widest title.
TEST_F(UserCommands, TheMenuIsAsWideAsThirtyColumnsOrItsWidestTitle) {
    struct Case {
        const char* menu;
        const char* title;
        int width;
    };
    // The frame, corners and all, is four columns wider than the room for the titles.
    const Case cases[] = {
        {">1 ~O~ne\ntrue\n>1 Two\ntrue\n", "Two", 34},
        {">1 ~A~ title that is thirty-five columns\ntrue\n", "thirty-five", 39},
    };
    // The second title is 35 columns without its tildes, which gives 39. The titles of the first
    // menu are shorter than 30 columns, so the minimum applies and gives 34.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.menu);
        drive.Write("qv.mnu", c.menu);
        terminal.WaitFor(c.title).Then([&] {
            const auto corner = terminal.Find("\u250C");
            ASSERT_TRUE(corner);
            const std::string row = terminal.Row(corner->y);
            // These are byte offsets, not columns. In a frame of 34 columns the corners are 33
            // glyphs, or 99 bytes, apart, and 99 / 3 + 1 gives 34 again.
            const std::size_t left = row.find("\u250C"), right = row.find("\u2510");
            ASSERT_NE(right, std::string::npos);
            // Each frame glyph takes three bytes.
            EXPECT_EQ(static_cast<int>((right - left) / 3) + 1, c.width) << row;
        });
        terminal.Press("Esc");
        Send(Cmd::LocalUserMenu);
        Play();
    }
}

TEST_F(UserCommands, EscInTheMenuClosesOnlyTheMenuAndNotTheWindowBehindIt) {
    drive.Write("qv.mnu", ">1 ~T~ouch\ntouch ran\n");
    bool calculatorStayed = false;
    terminal.WaitFor("Expression").Press("F2").WaitFor("Touch").Press("Esc");
    terminal
        .Then([&] {
            // This is read in the middle of the script, before the last Esc goes to the calculator
            // and changes the screen. A front view that is no window gives null and leaves the
            // flag false.
            const auto* front = dynamic_cast<const tui::TWindow*>(tui::Desktop()->current);
            calculatorStayed = !terminal.Shows("Touch") && front && front->title == "Calculator";
        })
        .Press("Esc");
    Send(Cmd::Calculator);
    EXPECT_TRUE(calculatorStayed);
    EXPECT_TRUE(handOvers.empty());
}

TEST_F(UserCommands, EscInASubmenuClosesThatSubmenuAlone) {
    drive.Write("qv.mnu", ">1 ~S~pace\n>2 ~T~otal\ntotal ran\n");
    bool topStayed = false;
    terminal.WaitFor("Expression").Press("F2").WaitFor("Space").Press("Enter").WaitFor("Total").Press("Esc");
    // The first Esc has closed the submenu alone. Two more are needed, one for the top menu and
    // one for the window behind it.
    terminal.Then([&] { topStayed = !terminal.Shows("Total") && terminal.Shows("Space"); }).Press("Esc Esc");
    Send(Cmd::Calculator);
    EXPECT_TRUE(topStayed) << terminal.Text();
    EXPECT_TRUE(handOvers.empty());
}

// Runs each command when it is handed over, as the real program does before it forgets its list files.
class CommandsRunAtOnce : public UserCommands {
private:
    void Leave(host::messages::RunRequest request) override {
        const std::string source = std::get<host::messages::Script>(request.task).source;
        // The braces make one group of the commands, so the redirection in `stdinOf` applies to
        // all of them. The `cd` needs `dir`, which a test must make before it sends the command.
        exitCodes.push_back(std::system(("{ cd '" + drive.HostPath() + "/dir'; " + source + "; } " + stdinOf).c_str()));
    }

protected:
    std::vector<int> exitCodes;
    // Shell text put after the group, such as a redirection. While it is empty, the commands
    // inherit the standard input of the test.
    std::string stdinOf;
};

// A name such as "-C.." once made tar change directory and pack the parent's files instead.
TEST_F(CommandsRunAtOnce, TheShippedPackItemPacksExactlyTheSelectedNames) {
    home.Write("start/QV.MNU", home.Read("program/defaults/QV.MNU"));
    const std::vector<std::string> hostile{"-C..", "two\nlines", "$(touch X)", "--null"};
    drive.MakeDirectory("dir");
    // Each file holds its own name, so reading it back after unpacking proves that name and
    // contents still belong together.
    for (const std::string& name : hostile) drive.Write("dir/" + name, name);
    drive.Write("parent only");
    Send(Cmd::NewPanelWindow);
    // Both sides show the same directory, so the test does not depend on which panel is active.
    for (const panels::Side side : {panels::Side::Left, panels::Side::Right}) {
        panels::TFilePanel& panel = program->desktop->Find<panels::TPanelWindow>()->Panel(side);
        SendCommand(&panel, Cmd::ChangeDirectory, std::string("C:\\dir"));
        for (const panels::FileRecPtr& rec : panel.files) {
            if (rec->longName != "..") panel.SetSelected(*rec, true);
        }
    }
    terminal.WaitFor("Pack").Press("p").WaitFor("Archive name").Type("out.tgz").Press("Enter");
    Send(Cmd::MainUserMenu);
    // Compares the whole list: exactly one command ran, and it succeeded.
    ASSERT_EQ(exitCodes, std::vector<int>{0});
    drive.MakeDirectory("unpacked");
    ASSERT_EQ(
        std::system(("tar -xzf '" + drive.HostPath() + "/dir/out.tgz' -C '" + drive.HostPath() + "/unpacked'").c_str()),
        0);
    for (const std::string& name : hostile) EXPECT_EQ(drive.Read("unpacked/" + name), name) << name;
    EXPECT_FALSE(drive.Exists("unpacked/parent only"));
    EXPECT_FALSE(drive.Exists("dir/X") || drive.Exists("X"));
}

// With no list, %1 is "-", which tar once read as the terminal, waiting there for names or packing none.
TEST_F(CommandsRunAtOnce, TheShippedPackItemWithNothingToPackSaysSoAndMakesNoArchive) {
    home.Write("start/QV.MNU", home.Read("program/defaults/QV.MNU"));
    drive.MakeDirectory("dir");
    drive.Write("dir/file", "file");
    Send(Cmd::NewPanelWindow);
    for (const panels::Side side : {panels::Side::Left, panels::Side::Right}) {
        panels::TFilePanel& panel = program->desktop->Find<panels::TPanelWindow>()->Panel(side);
        SendCommand(&panel, Cmd::ChangeDirectory, std::string("C:\\dir"));
        panel.SetCurrent(0);  // "..", with nothing selected
    }
    // A command that reads its standard input meets the end of it at once and cannot hang the
    // test.
    stdinOf = "</dev/null";
    terminal.WaitFor("Pack").Press("p").WaitFor("Archive name").Type("out.tgz").Press("Enter");
    Send(Cmd::MainUserMenu);
    ASSERT_EQ(exitCodes.size(), 1u);
    EXPECT_NE(exitCodes[0], 0);
    EXPECT_FALSE(drive.Exists("dir/out.tgz"));
}

TEST_F(UserCommands, ACommandBlockRunsFromTheStartDirectory) {
    // The digit of the function key picks the block: Shift+Ctrl+F3 finds `>3`. The list lies in
    // the start directory, but `three` appears on the drive, because `RunLast` changes to it
    // first.
    home.Write("start/QV.XRN", ">3\ntouch three\n");
    Press("Shift+Ctrl+F3");
    ASSERT_EQ(handOvers.size(), 1u);
    RunLast();
    EXPECT_TRUE(drive.Exists("three"));
}

}  // namespace
}  // namespace app
