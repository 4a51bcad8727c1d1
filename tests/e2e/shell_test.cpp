// The loader and the program together: starting, stepping aside for the shell, coming back and ending.

#include <gtest/gtest.h>
#include <signal.h>

#include <filesystem>
#include <fstream>

#include "tests/support/e2e/tmux_session.h"

namespace test {
namespace {

constexpr std::string_view kMenuBar = "Options";

// The first child of a process, as the kernel lists it.
pid_t ChildOf(pid_t parent) {
    std::ifstream children("/proc/" + std::to_string(parent) + "/task/" + std::to_string(parent) + "/children");
    pid_t child = 0;
    children >> child;
    return child;
}

// The state letter of a process, as the kernel shows it, or 0 when it is gone.
char ProcessState(pid_t process) {
    std::ifstream stat("/proc/" + std::to_string(process) + "/stat");
    std::string line;
    std::getline(stat, line);
    const std::size_t end = line.rfind(')');
    return end != std::string::npos && end + 2 < line.size() ? line[end + 2] : 0;
}

class Shell : public testing::Test {
protected:
    Shell() { qv.sandbox.environment.push_back("PS1=ready>"); }

    static TmuxSession& EnterShell(TmuxSession& session) { return session.Press("F9 Alt+Space s").WaitFor("ready>"); }
    static TmuxSession& LeaveShell(TmuxSession& session) { return session.Type("exit\n").WaitFor(kMenuBar); }
    std::string OwnFile(std::string_view name) const { return qv.sandbox.StartDirectory() + '/' + std::string(name); }
    bool LeftNoTemporaryFiles() const { return std::filesystem::is_empty(qv.sandbox.Root() + "/tmp"); }

    TmuxSession qv;
};

TEST_F(Shell, AFirstStartLaysTheSettingsAndAQuitLeavesNoTrace) {
    qv.Start().WaitFor(kMenuBar);
    EXPECT_TRUE(qv.sandbox.Exists(OwnFile("COLORS/STANDARD.PAL")));
    EXPECT_TRUE(qv.sandbox.Exists(OwnFile("QV.CFG")));
    qv.Press("Alt+X Enter");
    EXPECT_EQ(qv.WaitForExit(), 0);
    EXPECT_TRUE(qv.TerminalRestored());
    EXPECT_TRUE(LeftNoTemporaryFiles());
}

TEST_F(Shell, TheDesktopComesBackWithTheOutputAndTheDirectory) {
    qv.sandbox.MakeDirectory("sub");
    qv.Start().WaitFor(kMenuBar).Press("F9 w r").WaitFor("Trash");
    EnterShell(qv).Type("sleep 100\n").WaitFor("ready>sleep").PressPlain({"C-c"}).WaitFor("^C");
    qv.Type("cd sub; echo out$((6*7))\n").WaitFor("out42\nready>");
    LeaveShell(qv).WaitFor("Trash").Press("Ctrl+O").WaitForGone(kMenuBar).WaitFor("out42").Press("Esc").WaitFor(
        kMenuBar);

    qv.Press("F9 Alt+Space s").WaitForGone(kMenuBar).Type("echo at ${PWD##*/}.\n").WaitFor("at sub.");
}

TEST_F(Shell, AResizeReachesTheCommandAndThenTheProgram) {
    EnterShell(qv.Start().WaitFor(kMenuBar)).Resize({100, 30});
    qv.Type("until [ \"$(stty size)\" = '30 100' ]; do sleep 0.1; done; echo fit$?\n").WaitFor("fit0");
    LeaveShell(qv).WaitFor("F1");
}

TEST_F(Shell, KeysTypedAheadOfTheRestartAreNotLost) {
    EnterShell(qv.Start().WaitFor(kMenuBar)).Type("exit\n\x1bx").WaitFor("want to quit");
}

// A command that runs is not cut off: the request waits for its end, and the program then asks as it always does.
TEST_F(Shell, ATerminationRequestIsTheQuitCommandOnceARunningCommandHasEnded) {
    qv.Start().WaitFor(kMenuBar).Signal(SIGTERM).WaitFor("want to quit").Press("n").WaitForGone("want to quit");
    EnterShell(qv).Signal(SIGTERM).Type("echo on$((6*7))\n").WaitFor("on42\nready>");
    LeaveShell(qv).WaitFor("want to quit").Press("Enter");
    EXPECT_EQ(qv.WaitForExit(), 0);
    EXPECT_TRUE(qv.TerminalRestored());
    EXPECT_TRUE(LeftNoTemporaryFiles());
}

// Another program may write on the terminal, which the program does not see: it must send every cell again.
TEST_F(Shell, RedrawTheScreenPaintsOverWhatAnotherProgramWroteThere) {
    qv.Start().WaitFor(kMenuBar);
    std::ofstream(qv.Query("#{pane_tty}")) << "\x1b[20;30HSCRIBBLE" << std::flush;
    qv.WaitFor("SCRIBBLE").Press("F9 Alt+Space r").WaitForGone("SCRIBBLE");
}

// What the terminal's hang-up does to the loader, and what kills the program under it.
TEST_F(Shell, HoweverItEndsTheTerminalIsAsItWasAndNoTemporaryFileIsLeft) {
    struct Ending {
        int signal;
        bool toProgram;
    };
    for (const auto [signal, toProgram] : {Ending{SIGHUP, false}, Ending{SIGKILL, true}, Ending{SIGSEGV, true}}) {
        SCOPED_TRACE(signal);
        qv.Start().WaitFor(kMenuBar);
        const pid_t loader = qv.ProcessId();
        const std::vector<pid_t> program = ChildrenOf(loader);
        ASSERT_EQ(program.size(), 1u);
        kill(toProgram ? program.front() : loader, signal);
        if (signal == SIGSEGV) qv.WaitFor("Enter description of problem:").Type("\n");
        EXPECT_EQ(qv.WaitForExit(), 128 + signal);
        EXPECT_TRUE(qv.TerminalRestored());
        EXPECT_TRUE(LeftNoTemporaryFiles());
    }
}

TEST_F(Shell, TwoInstancesShareASwapDirectory) {
    TmuxSession other;
    qv.sandbox.MakeDirectory("swap");
    qv.sandbox.environment.push_back("QVSWP=" + qv.sandbox.Path("swap"));
    other.sandbox.environment = qv.sandbox.environment;

    EnterShell(qv.Start().WaitFor(kMenuBar).Press("F9 w r").WaitFor("Trash"));
    EnterShell(other.Start().WaitFor(kMenuBar));
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(qv.sandbox.Path("swap")), {}), 2);
    LeaveShell(qv).WaitFor("Trash");
    EXPECT_FALSE(LeaveShell(other).Shows("Trash"));
}

TEST_F(Shell, ASavedDesktopGreetsTheNextStart) {
    qv.Start().WaitFor(kMenuBar).Press("F9 w r F9 w s Alt+X Enter").WaitForExit();
    qv.Start().WaitFor("Trash");
}

TEST_F(Shell, DamagedFilesGiveMessagesAndThenDefaults) {
    for (const char* name : {"QV.CFG", "QV.DSK"}) qv.sandbox.Write(OwnFile(name), std::string(300, '\x1A'));
    qv.Start().WaitFor("damaged").Press("Enter Alt+X Enter");
    EXPECT_EQ(qv.WaitForExit(), 0);
}

// A damaged installation is no fault in the program: after the report the user learns which file it is.
TEST_F(Shell, ADamagedDialogFileBesideTheProgramIsNamedAfterTheFatalError) {
    namespace fs = std::filesystem;
    const std::string copy = qv.sandbox.Root() + "/installed";
    for (const char* part : {"/bin", "/lib"}) fs::create_directories(copy + part);
    fs::copy(BuiltFile("bin/korvalith"), copy + "/bin/korvalith");
    fs::copy(BuiltFile("lib/korvalith"), copy + "/lib/korvalith", fs::copy_options::recursive);
    const std::string dialogs = copy + "/lib/korvalith/English.DLG";
    const std::string whole = qv.sandbox.Read(dialogs);
    qv.sandbox.Write(dialogs, whole.substr(0, whole.size() / 2));

    qv.StartCommand({copy + "/bin/korvalith"}).WaitFor("Enter description of problem:").Type("\n");
    qv.WaitFor("The dialog file English.DLG is damaged.");
    EXPECT_EQ(qv.WaitForExit(), 219);
}

TEST(Loader, SpeaksPlainlyWithoutATerminal) {
    const std::string loader = BuiltFile("bin/korvalith");
    EXPECT_TRUE(RunCommand({loader, "--version"}, {}).output.starts_with("Korvalith "));
    EXPECT_TRUE(RunCommand({loader, "--help"}, {}).output.starts_with("Usage: korvalith"));
    EXPECT_NE(RunCommand({"/bin/sh", "-c", "\"$0\" 2>&1", loader}, {}).output.find("needs a terminal"),
              std::string::npos);
}

TEST_F(Shell, AStopFromOutsideGivesTheShellItsTerminalAndFgBringsTheProgramBack) {
    qv.StartCommand({"bash", "--norc", "--noprofile", "-i"}).WaitFor("ready>");
    qv.Type(BuiltFile("bin/korvalith") + "\n").WaitFor(kMenuBar);
    const pid_t loader = ChildOf(qv.ProcessId());
    kill(ChildOf(loader), SIGTSTP);
    qv.WaitFor("Stopped");
    EXPECT_EQ(qv.Query("#{alternate_on}#{mouse_any_flag}#{mouse_sgr_flag}#{keypad_flag}"), "0000");

    qv.Type("fg\n").WaitFor(kMenuBar).Press("Alt+X Enter").WaitFor("ready>");
}

// The process that the shell started, and that `kill -TSTP` or `kill -STOP` names, is the loader.
TEST_F(Shell, AStopSentToTheLoaderStopsTheProgramWithItAndFgBringsItBack) {
    qv.StartCommand({"bash", "--norc", "--noprofile", "-i"}).WaitFor("ready>");
    qv.Type(BuiltFile("bin/korvalith") + "\n").WaitFor(kMenuBar);
    kill(ChildOf(qv.ProcessId()), SIGTSTP);
    qv.WaitFor("Stopped");
    EXPECT_EQ(qv.Query("#{alternate_on}#{mouse_any_flag}#{mouse_sgr_flag}#{keypad_flag}"), "0000");

    // The shell goes on below what it printed meanwhile, not over it.
    qv.Type("fg\n").WaitFor(kMenuBar).Press("Alt+X Enter").WaitForGone(kMenuBar);
    const std::string screen = qv.Type("echo after$((6*7))\n").WaitFor("\nafter42").Text();
    EXPECT_GT(screen.find("\nafter42"), screen.find("ready>fg")) << screen;
}

// SIGSTOP cannot be caught: the shell takes the terminal while the program still runs under the stopped loader.
TEST_F(Shell, AStopThatCannotBeCaughtLetsTheProgramStepAsideAndFgBringsItBack) {
    qv.StartCommand({"bash", "--norc", "--noprofile", "-i"}).WaitFor("ready>");
    qv.Type(BuiltFile("bin/korvalith") + "\n").WaitFor(kMenuBar);
    kill(ChildOf(qv.ProcessId()), SIGSTOP);
    qv.WaitFor("Stopped");
    // The program finds itself in the background when it next looks for input, at the latest on its next tick.
    qv.WaitUntil("the program to step aside",
                 [&] { return qv.Query("#{alternate_on}#{mouse_any_flag}#{mouse_sgr_flag}#{keypad_flag}") == "0000"; });
    qv.Type("echo typed$((6*7))\n").WaitFor("typed42");

    qv.Type("fg\n").WaitFor(kMenuBar).Press("Alt+X").WaitFor("want to quit").Press("Enter").WaitFor("ready>");
}

// With the loader killed no shell can bring the program back, and it ends as on a hang-up.
TEST_F(Shell, AProgramWhoseLoaderIsKilledGivesTheShellItsTerminalAndEnds) {
    qv.StartCommand({"bash", "--norc", "--noprofile", "-i"}).WaitFor("ready>");
    qv.Type(BuiltFile("bin/korvalith") + "\n").WaitFor(kMenuBar);
    const pid_t loader = ChildOf(qv.ProcessId());
    const pid_t program = ChildOf(loader);
    kill(loader, SIGKILL);
    qv.WaitUntil("the program to end", [&] { return kill(program, 0) != 0 || ProcessState(program) == 'Z'; });
    EXPECT_EQ(qv.Query("#{alternate_on}#{mouse_any_flag}#{mouse_sgr_flag}#{keypad_flag}"), "0000");
    qv.Type("echo typed$((6*7))\n").WaitFor("typed42");
}

// Unlike bash, the usual /bin/sh leaves the terminal in the modes that the stopped job left.
TEST_F(Shell, AShellThatKeepsNoModesGetsTheTerminalAsItLentItWhileTheProgramIsStopped) {
    qv.StartCommand({"/bin/sh", "-i"}).WaitFor("ready>");
    qv.Type(BuiltFile("bin/korvalith") + "\n").WaitFor(kMenuBar);
    kill(ChildOf(qv.ProcessId()), SIGTSTP);
    qv.WaitFor("Stopped");
    const std::string modes = RunCommand({"stty", "-a", "-F", qv.Query("#{pane_tty}")}, {}).output;
    for (const char* mode : {"-icanon ", "-echo ", "-icrnl ", "-isig "}) {
        EXPECT_EQ(modes.find(mode), std::string::npos) << modes;
    }

    qv.Type("fg\n").WaitFor(kMenuBar).Press("Alt+X Enter").WaitFor("ready>");
}

// While a command runs, the loader alone stands between it and the terminal.
TEST_F(Shell, AStopWhileACommandRunsLeavesItsKeysToItAfterFg) {
    qv.StartCommand({"bash", "--norc", "--noprofile", "-i"}).WaitFor("ready>");
    qv.Type(BuiltFile("bin/korvalith") + "\n").WaitFor(kMenuBar);
    qv.Type("cat\n").WaitForGone(kMenuBar);
    kill(ChildOf(qv.ProcessId()), SIGTSTP);
    qv.WaitFor("Stopped");

    // Once echoed by the command's terminal and once printed by cat, and never echoed by the user's.
    qv.Type("fg\n").Type("once\n").WaitFor("once\nonce");
    const std::string screen = qv.Text();
    std::size_t copies = 0;
    for (std::size_t at = screen.find("once"); at != std::string::npos; at = screen.find("once", at + 1)) ++copies;
    EXPECT_EQ(copies, 2u) << screen;
    qv.PressPlain({"C-d"}).WaitFor(kMenuBar).Press("Alt+X Enter").WaitFor("ready>");
}

TEST_F(Shell, AFullScreenCommandLeavesItsScreenForTheStopAndIsAskedToRedrawAfterFg) {
    qv.StartCommand({"bash", "--norc", "--noprofile", "-i"}).WaitFor("ready>");
    qv.Type(BuiltFile("bin/korvalith") + "\n").WaitFor(kMenuBar);
    qv.Type(
        "trap 'echo drawn' WINCH; printf '\\033[?1049h\\033[?1002h\\033=full%s' $((6*7)); "
        "while :; do sleep 0.1; done\n");
    qv.WaitFor("full42");
    kill(ChildOf(qv.ProcessId()), SIGTSTP);
    qv.WaitFor("Stopped");
    EXPECT_EQ(qv.Query("#{alternate_on}#{mouse_any_flag}#{keypad_flag}"), "000");

    // Its mouse and keypad work as they did, as it set them once and for all.
    qv.Type("fg\n").WaitFor("drawn");
    EXPECT_EQ(qv.Query("#{alternate_on}#{mouse_any_flag}#{keypad_flag}"), "111");
    qv.PressPlain({"C-c"}).WaitFor(kMenuBar).Press("Alt+X Enter").WaitFor("ready>");
}

}  // namespace
}  // namespace test
