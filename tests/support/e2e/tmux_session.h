#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "host/terminal/video.h"
#include "tests/support/e2e/child_process.h"
#include "tests/support/e2e/sandbox.h"

namespace test {

// The real program in a tmux server of its own, inside a sandbox.
//
//     TmuxSession qv;
//     qv.sandbox.Write("notes.txt", "hello");
//     qv.Start().WaitFor("notes").Press("End F3").WaitFor("hello").Press("Esc Alt+X Enter");
//     EXPECT_EQ(qv.WaitForExit(), 0);
//
// A wait that does not end fails the test, with a picture of the screen. All text is UTF-8.
class TmuxSession {
public:
    explicit TmuxSession(host::ScreenSize size = {80, 25});
    ~TmuxSession();

    Sandbox sandbox;

    // Starts `korvalith` in a directory of C:. After it has ended it may be started again, with the same home.
    TmuxSession& Start(const Command& arguments = {}, std::string_view directory = {});
    TmuxSession& StartCommand(const Command& command, std::string_view directory = {});

    // Key names with blanks between them: "Alt+X", "Ctrl+PgUp Shift+Down Enter", "GrayPlus y", "AltTap".
    TmuxSession& Press(std::string_view names);
    // Keys by tmux's own names, such as "C-o", "M-F7" and "Escape": just what a plain terminal under tmux can send.
    TmuxSession& PressPlain(const Command& names);
    // Sends the bytes as they are, except that "\n" is Enter.
    TmuxSession& Type(std::string_view text);
    TmuxSession& Paste(std::string_view text);
    TmuxSession& Click(int x, int y);
    TmuxSession& ClickOn(std::string_view text);
    TmuxSession& Resize(host::ScreenSize size);
    // To the process that was started. For `korvalith` that is the loader; the program is its child.
    TmuxSession& Signal(int signal);
    pid_t ProcessId();

    TmuxSession& WaitFor(std::string_view text);
    TmuxSession& WaitForGone(std::string_view text);
    TmuxSession& WaitUntil(std::string_view what, const std::function<bool()>& condition);
    // The exit code, or 128 plus the signal.
    int WaitForExit();

    std::string Text();
    std::string ColoredText();  // With the sequences that colour it.
    bool Shows(std::string_view text) { return Text().find(text) != std::string::npos; }
    // The value of a tmux format, such as "#{pane_title}" or "#{cursor_x}".
    std::string Query(const std::string& format);
    std::string ClipboardText();
    // After the exit: whether the terminal's modes and title are what they were before the start.
    bool TerminalRestored();

private:
    std::string Tmux(const Command& arguments);
    CommandResult TryTmux(const Command& arguments);
    TmuxSession& SendBytes(std::string_view bytes);
    std::string File(std::string_view name) const { return sandbox.Root() + '/' + std::string(name); }
    std::string WaitForLine(std::string_view name);

    host::ScreenSize size_;
    std::unique_ptr<ChildProcess> server_;
};

}  // namespace test
