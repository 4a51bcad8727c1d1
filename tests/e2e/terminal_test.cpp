/*
 * Runs a probe program inside a real tmux session and compares what it logs and draws with exact
 * expected values. The fixture starts the probe and returns once it reports its size, so input
 * sent after that finds it ready. Tests then either quit with Alt+X and read the log, which keeps
 * events in order of arrival, or look at the screen, title, clipboard, exit status and restored
 * terminal.
 */
#include <gtest/gtest.h>

#include <csignal>

#include "tests/support/e2e/tmux_session.h"

namespace test {
namespace {

class TerminalInTmux : public testing::Test {
protected:
    void Start(const Command& arguments = {}) {
        Command command{BuiltFile("tests/terminal_probe")};
        command.insert(command.end(), arguments.begin(), arguments.end());
        // AddressSanitizer would otherwise take SIGSEGV itself, and the crash tests below need the
        // probe's own handling of it.
        tmux.sandbox.environment.push_back("ASAN_OPTIONS=handle_segv=0");
        tmux.StartCommand(command).WaitFor("size 80x25");
    }

    std::string LogAfterQuit() {
        // The log is read after the exit, so it is complete, and each expected log ends with this
        // Alt+X.
        EXPECT_EQ(tmux.Press("Alt+X").WaitForExit(), 0);
        return tmux.sandbox.Read("probe.log");
    }

    TmuxSession tmux;
};

TEST_F(TerminalInTmux, DecodesWhatTmuxSendsForKeys) {
    Start();
    tmux.PressPlain({"F1",      "S-F6", "C-F6", "M-F7",    "F12",     "Home",  "End",  "C-PPage",
                     "S-Right", "IC",   "BTab", "C-s",     "C-z",     "C-c",   "C-\\", "M-1",
                     "M-Enter", "KP+",  "KP*",  "KPEnter", "C-Space", "Escape"});
    // Alt+X reaches a terminal program as Esc and x, so the lone Esc has to be decoded before it
    // is sent.
    tmux.WaitFor("key Esc");
    EXPECT_EQ(LogAfterQuit(),
              "key F1\nkey ShiftF6 shifted\nkey CtrlF6\nkey AltF7\nkey F12\nkey Home\nkey End\nkey CtrlPgUp\n"
              "key Right shifted\nkey Ins\nkey ShiftTab shifted\nkey CtrlS\nkey CtrlZ\nkey CtrlC\nkey CtrlBackslash\n"
              "key Alt1\nkey AltEnter\nkey GrayPlus\nkey GrayStar\nkey Enter\nscan 38\nscan B8\nkey Esc\nkey AltX\n");
}

TEST_F(TerminalInTmux, KeepsBurstsClicksAndPastesApartAndInOrder) {
    Start();
    tmux.Press("Down Down Esc").Click(7, 3).Paste("rm x\ny").Type("я");
    EXPECT_EQ(LogAfterQuit(),
              "key Down\nscan D0\nkey Down\nscan D0\nkey Esc\nmouse 1 at 7,3\nmouse 0 at 7,3\npaste rm x\ny\n"
              "key \xEF\nkey AltX\n");
}

TEST_F(TerminalInTmux, DrawsEveryCodeAsAGlyphAndFollowsAResize) {
    Start();
    tmux.Press("Alt+G").WaitFor(" ☺☻♥♦♣♠•◘○◙♂♀♪♫☼►◄↕‼¶§▬↨↑↓→←∟↔▲▼\n").WaitFor("xyz{|}~⌂\nАБВ");
    EXPECT_NE(tmux.ColoredText().find("48;5;19m"), std::string::npos);
    tmux.Resize({100, 30}).WaitFor("size 100x30").Resize({20, 5}).WaitFor("size 40x12");
}

TEST_F(TerminalInTmux, SetsTheTitleWithControlsAsGlyphsAndFillsTheClipboard) {
    Start();
    tmux.Press("Alt+T Alt+C").WaitUntil("the title", [&] { return tmux.Query("#{pane_title}") == "a←]2;b•Я"; });
    EXPECT_EQ(tmux.ClipboardText(), "one\nдва");
    // Checked before quitting as well, so that the check after it proves a change.
    EXPECT_FALSE(tmux.TerminalRestored());
    LogAfterQuit();
    EXPECT_TRUE(tmux.TerminalRestored());
}

TEST_F(TerminalInTmux, IsRestoredAfterASignal) {
    for (int signal : {SIGTERM, SIGHUP, SIGQUIT, SIGSEGV}) {
        SCOPED_TRACE(signal);
        Start();
        // SIGTERM counts as an orderly end; the others give 128 plus their number, so SIGHUP,
        // which is 1, gives 129.
        EXPECT_EQ(tmux.Signal(signal).WaitForExit(), signal == SIGTERM ? 0 : 128 + signal);
        EXPECT_TRUE(tmux.TerminalRestored());
    }
}

TEST_F(TerminalInTmux, AStackOverflowIsReportedOnTheRestoredTerminal) {
    Start({tmux.sandbox.StartDirectory()});
    tmux.Press("Alt+S").WaitFor("Exception 0D8h at address").WaitFor("Enter description of problem:");
    // Cursor keys are dropped whole, and none of their bytes shows.
    tmux.Type("it").Press("Left Up").Type(" broke").WaitFor("it broke");
    EXPECT_FALSE(tmux.Shows("^["));
    EXPECT_EQ(tmux.Type("\n").WaitForExit(), 128 + SIGSEGV);
    EXPECT_TRUE(tmux.TerminalRestored());

    const std::string report = tmux.sandbox.Read(tmux.sandbox.StartDirectory() + "/QV.ERR");
    EXPECT_NE(report.find("ERR :D8\r\n"), report.npos);
    EXPECT_NE(report.find("size 80x25"), report.npos);
    EXPECT_TRUE(report.ends_with("\r\nDESC:it broke\r\n"));
}

}  // namespace
}  // namespace test
