/*
 * Drives a command that runs in a detached tmux session, by way of a server on a socket in the
 * sandbox. The server is a child process, and each key, click or question is a tmux client call of
 * its own to that socket. A shell script in the pane leaves notes in the sandbox's root: process
 * id, terminal settings and exit code. Waits poll those notes or the captured screen. A start
 * comes before anything that talks to tmux, since it brings up the server.
 */
#include "tests/support/e2e/tmux_session.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <stdexcept>

#include "tests/support/e2e/key_bytes.h"

namespace test {
namespace {

// "status off" doubles as the sign that the server has read this, which StartCommand polls for.
// With set-clipboard on, a program's clipboard sequence fills a tmux buffer, which ClipboardText
// reads.
constexpr std::string_view kConfiguration = R"(
set -g status off
set -g set-clipboard on
set -g default-terminal tmux-256color
set -g default-shell /bin/sh
)";

// Runs a command, notes what the test wants to know of it, and then keeps the pane and its last picture.
constexpr std::string_view kWrapper = R"(
notes=$1; cd "$2" || exit; shift 2
ulimit -c 0
printf '\033]2;before\007'
stty -g > "$notes/modes-before"
sh -c 'echo $$ > "$0/id"; exec "$@"' "$notes" "$@"
code=$?
stty -g > "$notes/modes-after"
printf '\033]7;ended\007'
echo $code > "$notes/exit-code"
exec sleep 3600
)";

constexpr char kModesFormat[] =
    "#{pane_title} #{alternate_on}#{mouse_any_flag}#{mouse_sgr_flag}#{keypad_flag} #{cursor_flag}#{wrap_flag}";
// The title is the one that the wrapper sets; the four modes of the middle group are off, and
// cursor and line wrap are on.
constexpr std::string_view kModesAtRest = "before 0000 11";

Command operator+(Command first, const Command& second) {
    first.insert(first.end(), second.begin(), second.end());
    return first;
}

}  // namespace

TmuxSession::TmuxSession(host::ScreenSize size) : size_(size) {}

// The program loses its terminal with the server, and must be gone before its home is removed.
TmuxSession::~TmuxSession() {
    // Asked before the server goes, because that ends the program too. Once an exit code is noted
    // the process is gone, and its id may belong to another.
    const bool running = server_ && !sandbox.Exists(File("exit-code"));
    server_.reset();
    const std::string id = sandbox.Read(File("id"));
    // The newline shows that the note is complete; std::stoi would throw on an empty one.
    if (!running || !id.ends_with('\n')) return;
    // The link stops resolving when the process has exited, even if its parent has not reaped it
    // yet.
    Eventually([&] { return access(("/proc/" + std::to_string(std::stoi(id)) + "/exe").c_str(), F_OK) != 0; });
}

TmuxSession& TmuxSession::Start(const Command& arguments, std::string_view directory) {
    return StartCommand(Command{BuiltFile("bin/korvalith")} + arguments, directory);
}

TmuxSession& TmuxSession::StartCommand(const Command& command, std::string_view directory) {
    server_.reset();
    // An id left by the last run would end the wait below at once and name a dead process.
    for (const char* note : {"id", "exit-code", "socket"}) std::remove(File(note).c_str());
    sandbox.Write(File("tmux.conf"), kConfiguration);
    sandbox.Write(File("wrapper"), kWrapper);

    // -D keeps the server in the foreground, so that it stays this object's child, and lets it
    // live while it has no session.
    const Command serve{"tmux", "-u", "-D", "-f", File("tmux.conf"), "-S", File("socket")};
    server_ = std::make_unique<ChildProcess>(serve, sandbox.environment, [] {
        // The copies that dup2 makes do not carry O_CLOEXEC, so they outlast the exec while this
        // descriptor does not.
        const int nothing = open("/dev/null", O_RDWR | O_CLOEXEC);
        dup2(nothing, STDIN_FILENO);
        dup2(nothing, STDOUT_FILENO);
    });
    if (!Eventually([&] { return TryTmux({"show", "-g", "status"}).output == "status off\n"; })) {
        throw std::runtime_error("tmux does not start");
    }
    // The wrapper takes the root as $1 and the directory as $2; what is left after its shift is
    // the command.
    Tmux(Command{"new-session", "-d", "-x", std::to_string(size_.width), "-y", std::to_string(size_.height), "sh",
                 File("wrapper"), sandbox.Root(), sandbox.Path(directory)} +
         command);
    // The inner shell notes its id and then becomes the command by exec, so the id is the
    // command's own.
    WaitForLine("id");
    return *this;
}

TmuxSession& TmuxSession::Press(std::string_view names) { return SendBytes(KeyBytes(names)); }

TmuxSession& TmuxSession::PressPlain(const Command& names) {
    Tmux(Command{"send-keys", "--"} + names);
    return *this;
}

TmuxSession& TmuxSession::Type(std::string_view text) {
    std::string bytes(text);
    // A terminal sends a carriage return for Enter, and SendBytes changes nothing.
    std::replace(bytes.begin(), bytes.end(), '\n', '\r');
    return SendBytes(bytes);
}

TmuxSession& TmuxSession::Paste(std::string_view text) {
    sandbox.Write(File("input"), text);
    // With -p the text is bracketed if the program has asked for that; -d deletes the buffer
    // afterwards.
    Tmux({"load-buffer", "-b", "input", File("input"), ";", "paste-buffer", "-dp", "-b", "input"});
    return *this;
}

TmuxSession& TmuxSession::Click(int x, int y) {
    // An SGR mouse report counts from 1: Click(4, 2) sends "<0;5;3" after the escape, ending in M
    // for the press and m for the release.
    const std::string report = "\x1b[<0;" + std::to_string(x + 1) + ';' + std::to_string(y + 1);
    return SendBytes(report + 'M' + report + 'm');
}

TmuxSession& TmuxSession::ClickOn(std::string_view text) {
    std::string screen;
    // Keeps the very picture that matched, so that the position is not taken from a later one.
    WaitUntil('"' + std::string(text) + '"', [&] { return (screen = Text()).find(text) != screen.npos; });
    int x = 0, y = 0;
    for (char byte : screen.substr(0, screen.find(text))) {
        // Continuation bytes of UTF-8 add no column. In "ab\né OK" the newline resets x to 0 and
        // makes y 1, then "é" and the blank make x 2, so "OK" is clicked at (2, 1).
        if ((byte & 0xC0) != 0x80) ++x;
        if (byte == '\n') x = 0, ++y;
    }
    return Click(x, y);
}

TmuxSession& TmuxSession::Resize(host::ScreenSize size) {
    // Kept for a later start as well.
    size_ = size;
    Tmux({"resize-window", "-x", std::to_string(size.width), "-y", std::to_string(size.height)});
    return *this;
}

TmuxSession& TmuxSession::Signal(int signal) {
    kill(ProcessId(), signal);
    return *this;
}

pid_t TmuxSession::ProcessId() { return std::stoi(WaitForLine("id")); }

TmuxSession& TmuxSession::WaitFor(std::string_view text) {
    return WaitUntil('"' + std::string(text) + '"', [&] { return Shows(text); });
}

TmuxSession& TmuxSession::WaitForGone(std::string_view text) {
    return WaitUntil('"' + std::string(text) + "\" to go", [&] { return !Shows(text); });
}

TmuxSession& TmuxSession::WaitUntil(std::string_view what, const std::function<bool()>& condition) {
    if (Eventually(condition)) return *this;
    throw std::runtime_error("Waited in vain for " + std::string(what) + ". The screen:\n" + Text());
}

int TmuxSession::WaitForExit() {
    const int code = std::stoi(WaitForLine("exit-code"));
    // The wrapper prints this mark after the program's output. Once tmux knows it, all that came
    // before is on the screen.
    WaitUntil("tmux to take in the last output", [&] { return Query("#{pane_path}") == "ended"; });
    return code;
}

std::string TmuxSession::Text() { return Tmux({"capture-pane", "-p"}); }

std::string TmuxSession::ColoredText() { return Tmux({"capture-pane", "-pe"}); }

std::string TmuxSession::Query(const std::string& format) {
    const std::string line = Tmux({"display-message", "-p", format});
    return line.substr(0, line.rfind('\n'));
}

std::string TmuxSession::ClipboardText() {
    // Without a buffer the command fails, which here means an empty clipboard and not an error.
    const CommandResult result = TryTmux({"show-buffer"});
    return result.exitCode == 0 ? result.output : "";
}

bool TmuxSession::TerminalRestored() {
    // The notes hold the terminal's line settings, from stty; the modes that tmux itself keeps are
    // asked for now.
    return sandbox.Read(File("modes-after")) == sandbox.Read(File("modes-before")) &&
           Query(kModesFormat) == kModesAtRest;
}

std::string TmuxSession::Tmux(const Command& arguments) {
    const CommandResult result = TryTmux(arguments);
    if (result.exitCode != 0) throw std::runtime_error("tmux " + arguments.front() + ": " + result.output);
    return result.output;
}

CommandResult TmuxSession::TryTmux(const Command& arguments) {
    // -N keeps a client from starting a server of its own when this one is gone.
    return RunCommand(Command{"tmux", "-u", "-N", "-S", File("socket")} + arguments, sandbox.environment);
}

TmuxSession& TmuxSession::SendBytes(std::string_view bytes) {
    if (bytes.empty()) return *this;
    sandbox.Write(File("input"), bytes);
    // -r keeps line feeds, which tmux would otherwise turn into carriage returns. Without -p the
    // bytes arrive as if typed.
    Tmux({"load-buffer", "-b", "input", File("input"), ";", "paste-buffer", "-dr", "-b", "input"});
    return *this;
}

std::string TmuxSession::WaitForLine(std::string_view name) {
    // echo writes the newline last, so a note that is still being written is not taken.
    WaitUntil("the program's " + std::string(name), [&] { return sandbox.Read(File(name)).ends_with('\n'); });
    return sandbox.Read(File(name));
}

}  // namespace test
