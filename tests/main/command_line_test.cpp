#include "app/run/command_line.h"

#include "app/history/histories.h"
#include "app/run/run_command.h"
#include "app/run/typed_commands.h"
#include "app/run/user_screen_window.h"
#include "core/files/file_utils.h"
#include "host/process/shell_text.h"
#include "panels/panel/file_panel.h"
#include "panels/window/panel_window.h"
#include "resources/app/commands.h"
#include "resources/tui/commands.h"
#include "tests/support/main/main_app_test.h"

namespace app {
namespace {

using namespace tui;

class CommandLine : public test::MainAppTest {
protected:
    std::string Line() const { return TheCommandLine()->Line(); }
};

TEST_F(CommandLine, EditsAsADosPromptDoes) {
    struct Case {
        const char* typed;
        const char* keys;
        const char* line;
    };
    const Case cases[] = {
        {"cp a.txt b", "Ctrl+Backspace", "cp a.txt"},
        {"cp a.txt ", "Ctrl+Backspace", "cp a.txt"},
        {"ab", "Ins c Home X", "Xbc"},
        {"ab", "Home Backspace Del", "b"},
        {"one two", "Ctrl+Left Ctrl+Left Del", "ne two"},
        {"x", "Esc", ""},
    };
    for (const Case& c : cases) {
        terminal.Type(c.typed);
        Press(c.keys);
        EXPECT_EQ(Line(), c.line) << c.typed << " + " << c.keys;
        TheCommandLine()->Clear();
    }
}

// A name of 255 characters was cut to what the line had room for, which named another file.
TEST_F(CommandLine, ANameIsPutInWholeOrNotAtAll) {
    terminal.Type("cp ");
    Play();
    Send(Cmd::InsertIntoCommandLine, std::string("short"));
    EXPECT_EQ(Line(), "cp short ");
    terminal.Then([&] { EXPECT_TRUE(terminal.Shows("does not fit")); }).Press("Enter");
    Send(Cmd::InsertIntoCommandLine, std::string(250, 'n'));
    EXPECT_EQ(Line(), "cp short ");
}

// The limit of 126 characters once counted the names that Ctrl+Enter had put in, so that a long name could not be run.
TEST_F(CommandLine, TheLimitCountsOnlyWhatWasTyped) {
    const std::string name(150, 'n');
    terminal.Type("ls -l ");
    Play();
    Send(Cmd::InsertIntoCommandLine, name);
    Press("Enter");
    EXPECT_EQ(handOvers.size(), 1u);

    TheCommandLine()->Clear();
    terminal.Type(std::string(130, 'x'));
    Play();
    terminal.Press("Enter").Then([&] { EXPECT_TRUE(terminal.Shows("too long")); }).Press("Enter");
    Play();
    EXPECT_EQ(handOvers.size(), 1u);
    EXPECT_EQ(TheCommandLine()->TypedLength(), 130u);
}

TEST_F(CommandLine, UpStoresOnlyALineThatWasJustChanged) {
    terminal.Type("dir");
    Press("Left Up");
    EXPECT_TRUE(GetHistories().commands.empty());
    terminal.Type("ls");
    Press("Up");
    ASSERT_EQ(GetHistories().commands.size(), 1u);
    EXPECT_EQ(GetHistories().commands.front().text, "ls");
    EXPECT_EQ(Line(), "ls");
    Press("Down");
    EXPECT_EQ(Line(), "");
}

TEST_F(CommandLine, ThePromptTakesItsStyleAndShortensToItsDrive) {
    EXPECT_EQ(TheCommandLine()->Prompt(), "C:\\>");
    Press("Alt+/");
    EXPECT_EQ(TheCommandLine()->Style(), PromptStyle::Timed);
    EXPECT_EQ(TheCommandLine()->Prompt(), "{C:\\}");
    Press("Ctrl+,");
    EXPECT_EQ(TheCommandLine()->Prompt(), "{C:}");
    Press("Alt+/ Ctrl+.");
    EXPECT_EQ(TheCommandLine()->Style(), PromptStyle::Plain);
    EXPECT_EQ(TheCommandLine()->Prompt(), "C:\\>");
}

TEST_F(CommandLine, ALongPromptIsShortenedWithItsEnding) {
    const std::string deep = "C:\\" + std::string(60, 'd');
    drive.MakeDirectory(std::string(60, 'd'));
    ASSERT_TRUE(core::ChDirPath(deep));
    TheCommandLine()->ReadPrompt();
    TheCommandLine()->DrawView();
    Play();
    const std::string row = terminal.Row(TheCommandLine()->origin.y);
    EXPECT_EQ(row.size(), static_cast<std::size_t>(TCommandLine::kMaxPromptWidth));
    EXPECT_TRUE(row.starts_with("C:\\ddd") && row.ends_with(">")) << row;
}

TEST_F(CommandLine, ALongPromptOnANarrowScreenLeavesTheCursorInView) {
    drive.MakeDirectory(std::string(60, 'd'));
    ASSERT_TRUE(core::ChDirPath("C:\\" + std::string(60, 'd')));
    TheCommandLine()->ReadPrompt();
    terminal.Type("echo").Resize({40, 12}).Type("x");
    Play();
    EXPECT_EQ(Line(), "echox");
    EXPECT_EQ(terminal.Row(TheCommandLine()->origin.y).size(), 40u);
}

TEST_F(CommandLine, TheUserScreenWindowOpensOutlastsACommandAndCloses) {
    Send(Cmd::UserScreenWindow);
    ASSERT_NE(program->desktop->Find<TUserScreenWindow>(), nullptr);
    app::RestartProgram();
    Restart();
    ASSERT_NE(program->desktop->Find<TUserScreenWindow>(), nullptr);
    Send(Cmd::UserScreenWindow);
    EXPECT_EQ(program->desktop->Find<TUserScreenWindow>(), nullptr);
}

// Hiding the only panel that shows opens the user screen over the whole desktop, with its frame off the screen, so
// it must be left by the keys that one tries.
TEST_F(CommandLine, TheUserScreenWindowIsLeftWithEscOrForAPanel) {
    using panels::Side;
    Send(Cmd::NewPanelWindow);
    auto* panels = program->desktop->Find<panels::TPanelWindow>();
    const auto userScreen = [&] { return program->desktop->Find<TUserScreenWindow>(); };
    Press("Ctrl+F1 Ctrl+F2");
    ASSERT_NE(userScreen(), nullptr);
    terminal.Type("ls");
    Press("Esc");
    EXPECT_EQ(Line(), "");
    ASSERT_NE(userScreen(), nullptr) << "Esc first forgets the typed command";
    Press("Esc");
    EXPECT_EQ(userScreen(), nullptr);

    Press("Ctrl+F2");
    ASSERT_NE(userScreen(), nullptr);
    Press("Ctrl+F1");
    EXPECT_EQ(userScreen(), nullptr);
    EXPECT_TRUE(panels->IsShown(Side::Left));
    EXPECT_FALSE(panels->IsShown(Side::Right));
}

TEST_F(CommandLine, HidingTheLineGivesItsRowToTheDesktop) {
    const int bottom = program->desktop->origin.y + program->desktop->size.y;
    Send(Cmd::ToggleCommandLine);
    EXPECT_FALSE(tui::CommandLine()->GetState(State::Visible));
    EXPECT_EQ(program->desktop->origin.y + program->desktop->size.y, bottom + 1);
    terminal.Type("x");
    Play();
    EXPECT_TRUE(tui::CommandLine()->GetState(State::Visible));
    EXPECT_EQ(program->desktop->origin.y + program->desktop->size.y, bottom);
}

TEST_F(CommandLine, EnterRunsTheLineAlsoBesideAPanelThatListsNothing) {
    Send(Cmd::NewPanelWindow);
    terminal.Type("true");
    Play();
    Press("Enter");
    EXPECT_EQ(handOvers.size(), 1u);
}

// The panel looked for a directory with the quotes in its name, and said that it did not exist.
TEST_F(CommandLine, ACdToANameInDoubleQuotesEntersThatDirectory) {
    drive.MakeDirectory("with blank/sub");
    Send(Cmd::NewPanelWindow);
    const auto* window = program->desktop->Find<panels::TPanelWindow>();
    ASSERT_NE(window, nullptr);
    for (const std::string_view line : {"cd \"with blank\"", "cd \"C:\\with blank\"\\sub"}) {
        terminal.Type(line);
        Play();
        Press("Enter");
        EXPECT_TRUE(terminal.Finished()) << line;
        EXPECT_EQ(Line(), "") << line;
    }
    EXPECT_EQ(window->Panel(window->ActiveSide()).dirText, "C:\\with blank\\sub");
    EXPECT_TRUE(handOvers.empty());
}

// A panel puts a name into the line as a word for the shell: "cd " and Ctrl+J on "with blank" gave "cd with\ blank",
// which the panel looked for as "with\ blank" and said did not exist.
TEST_F(CommandLine, ACdToANameWrittenForTheShellEntersThatDirectory) {
    for (const char* name : {"with blank", "it's", "2024", "'q'", "q"}) drive.MakeDirectory(name);
    Send(Cmd::NewPanelWindow);
    const auto* window = program->desktop->Find<panels::TPanelWindow>();
    ASSERT_NE(window, nullptr);
    struct Case {
        std::string typed;
        std::string inserted;
        std::string entered;
    };
    const Case cases[] = {
        {"cd ", host::ShellWord("with blank"), "C:\\with blank"},
        {"cd ", host::ShellWord("it's"), "C:\\it's"},
        {"cd ", host::ShellWord("2024"), "C:\\2024"},
        {"cd 'with blank'", "", "C:\\with blank"},
        {"cd \"\\it's\"", "", "C:\\it's"},
        // A name as it stands wins: "'q'" is a directory of its own.
        {"cd 'q'", "", "C:\\'q'"},
    };
    for (const Case& c : cases) {
        terminal.Type(c.typed);
        Play();
        if (!c.inserted.empty()) Send(Cmd::InsertIntoCommandLine, c.inserted);
        const std::string line = Line();
        Press("Enter");
        EXPECT_TRUE(terminal.Finished()) << line;
        EXPECT_EQ(window->Panel(window->ActiveSide()).dirText, c.entered) << line;
        terminal.Type("cd \\");
        Press("Enter");
    }
    EXPECT_TRUE(handOvers.empty());
    // A rooted name stays rooted, though the current directory has one of that name.
    drive.MakeDirectory("q/deep");
    terminal.Type("cd q");
    Press("Enter");
    terminal.Type("cd \\deep");
    terminal.Press("Enter").WaitFor("does not exist.").Press("Esc");
    Play();
    EXPECT_TRUE(terminal.Finished());
    EXPECT_EQ(window->Panel(window->ActiveSide()).dirText, "C:\\q");
    // What the shell reads as a path of the host is the shell's, as "cd /x" is.
    terminal.Type("cd '/'");
    Press("Enter");
    EXPECT_EQ(handOvers.size(), 1u);
}

// A panel's word for a name of the current directory can be read as the program writes names as well: "\\2024" and
// "\\$HOME" as directories of the root, "it\\'s" as "'s" in "it". Each of those is there, and is not what was meant.
TEST_F(CommandLine, ACdToANameThatAPanelPutInEntersThatOfTheCurrentDirectory) {
    for (const char* name : {"2024", "$HOME", "cur/2024", "cur/$HOME", "cur/it's", "cur/it/'s"})
        drive.MakeDirectory(name);
    Send(Cmd::NewPanelWindow);
    const auto* window = program->desktop->Find<panels::TPanelWindow>();
    ASSERT_NE(window, nullptr);
    terminal.Type("cd cur");
    Press("Enter");
    for (const char* name : {"2024", "$HOME", "it's"}) {
        terminal.Type("cd ");
        Play();
        Send(Cmd::InsertIntoCommandLine, host::ShellWord(name));
        const std::string line = Line();
        Press("Enter");
        EXPECT_TRUE(terminal.Finished()) << line;
        EXPECT_EQ(window->Panel(window->ActiveSide()).dirText, "C:\\cur\\" + std::string(name)) << line;
        terminal.Type("cd \\cur");
        Press("Enter");
    }
    // Typed, the same text is a path as the program writes it.
    terminal.Type("cd \\$HOME");
    Press("Enter");
    EXPECT_EQ(window->Panel(window->ActiveSide()).dirText, "C:\\$HOME");
    EXPECT_TRUE(handOvers.empty());
}

// The shell reads "~" as the home directory; the panel looked for a directory "~" in the current one.
TEST_F(CommandLine, ACdToAHomeIsTheShells) {
    drive.MakeDirectory("~x");
    Send(Cmd::NewPanelWindow);
    for (const char* typed : {"cd ~", "cd ~/", "cd ~root/x"}) {
        terminal.Type(typed);
        Press("Enter");
        TheCommandLine()->Clear();
    }
    EXPECT_EQ(handOvers.size(), 3u);
    // A directory of that name is still the panel's.
    terminal.Type("cd ~x");
    Press("Enter");
    EXPECT_EQ(handOvers.size(), 3u);
}

TEST(ElapsedTime, ShowsEachPartWithTwoDigits) {
    EXPECT_EQ(ElapsedTimeText(3723456), "10:20:34.56");
    EXPECT_EQ(ElapsedTimeText(5), "00:00:00.05");
}

}  // namespace
}  // namespace app
