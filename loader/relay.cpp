#include "loader/relay.h"

#include <fcntl.h>
#include <limits.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <utility>

#include "host/clock.h"
#include "loader/system.h"

namespace loader {
namespace {

using host::Descriptor;

// For so long the keyboard is left alone. What was typed ahead of a quick command then reaches the program unspoilt,
// rather than echoed and edited by the command's terminal.
constexpr host::Duration kHeadStart = 50 * host::kMillisecond;

constexpr std::size_t kBlockSize = 16 * 1024;
// More than a terminal buffers, so all of a command's output, yet an end to that of a background job.
constexpr std::size_t kMostLeftOver = 256 * 1024;
constexpr std::string_view kAlternateScreen = "\x1b[?1049h";

[[noreturn]] void GiveUp(const std::string& what, int exitCode) {
    ComplainWithReason(what);
    _exit(exitCode);
}

[[noreturn]] void Become(const Launch& launch, const sigset_t& signalMask) {
    setpgid(0, 0);
    tcsetpgrp(STDIN_FILENO, getpid());
    signal(SIGTTOU, SIG_DFL);
    sigprocmask(SIG_SETMASK, &signalMask, nullptr);

    if (!launch.directory.empty()) {
        if (chdir(launch.directory.c_str()) != 0) GiveUp(launch.directory, kCannotRun);
        setenv("PWD", launch.directory.c_str(), 1);
    }
    if (!launch.outputFile.empty()) {
        const int file = open(launch.outputFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (file < 0 || dup2(file, STDOUT_FILENO) < 0) GiveUp(launch.outputFile, kCannotRun);
    }
    const std::vector<char*> arguments = PointersTo(launch.arguments);
    execvp(arguments[0], arguments.data());
    GiveUp("cannot run " + launch.arguments[0], errno == ENOENT ? kNotFound : kCannotRun);
}

// The keeper leads the command's session. Were the command to lead it, its end would hang up on every job that it
// left in the background.
[[noreturn]] void Keep(const Launch& launch, int terminal, const sigset_t& signalMask) {
    setsid();
    ioctl(terminal, TIOCSCTTY, 0);
    for (int standard : {STDIN_FILENO, STDOUT_FILENO, STDERR_FILENO}) dup2(terminal, standard);
    closefrom(STDERR_FILENO + 1);
    signal(SIGTTOU, SIG_IGN);

    const pid_t command = fork();
    if (command == 0) Become(launch, signalMask);
    if (command < 0) GiveUp("cannot run " + launch.arguments[0], kCannotRun);

    // There is no job control to come back from, so a suspended command simply goes on.
    int status = 0;
    while (waitpid(command, &status, WUNTRACED) == command && WIFSTOPPED(status)) kill(-command, SIGCONT);
    tcsetpgrp(STDIN_FILENO, getpid());
    _exit(ExitCodeOf(status));
}

std::string DirectoryOf(pid_t process) {
    char path[PATH_MAX];
    const ssize_t length = readlink(("/proc/" + std::to_string(process) + "/cwd").c_str(), path, sizeof path);
    return length > 0 ? std::string(path, static_cast<std::size_t>(length)) : std::string();
}

#ifdef KORVALITH_COMMAND_RECORDER
// Only the sanitizer build has this: there a test can let every command be written to a file instead of run, so that
// random keys never reach a real program.
bool Recorded(const Launch& launch) {
    const char* record = std::getenv("KORVALITH_RECORD_COMMANDS");
    if (!record || *record != '/') return false;
    std::string line = launch.directory;
    for (const std::string& argument : launch.arguments) (line += '\t') += argument;
    line += '\n';
    const int file = open(record, O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
    if (file >= 0) {
        (void)!write(file, line.data(), line.size());
        close(file);
    }
    return true;
}
#else
bool Recorded(const Launch&) { return false; }
#endif

}  // namespace

Ending Relay::Run(const Launch& launch) {
    if (Recorded(launch)) return {};
    Ending ending{.exitCode = kCannotRun};
    if (!OpenTerminal()) {
        ComplainWithReason("cannot open a terminal for the command");
        return ending;
    }
    tcsetattr(slave_.Get(), TCSANOW, &console_.OriginalModes());
    FitToConsole();
    screen_.ForgetInputModes();

    const pid_t keeper = fork();
    if (keeper == 0) Keep(launch, slave_.Get(), signals_.OriginalMask());
    if (keeper < 0) {
        ComplainWithReason("cannot run " + launch.arguments[0]);
        return ending;
    }

    console_.PassOutputThrough(true);
    Pump(keeper, launch.followDirectory, ending);
    for (std::size_t shown = 0; shown < kMostLeftOver;) {
        const std::string output = ReadOutput();
        if (output.empty()) break;
        Show(output);
        shown += output.size();
    }
    if (screen_.OnAlternateScreen()) Show("\x1b[?1049l");
    console_.PassOutputThrough(false);
    return ending;
}

void Relay::Pump(pid_t keeper, bool followDirectory, Ending& ending) {
    const host::Duration listenFrom = host::TheClock().Monotonic() + kHeadStart;
    while (endSignal_ == 0) {
        const int deafFor = static_cast<int>((listenFrom - host::TheClock().Monotonic()) / host::kMillisecond);
        const bool backedUp = !unsent_.empty();
        pollfd sources[] = {{master_.Get(), static_cast<short>(backedUp ? POLLIN | POLLOUT : POLLIN), 0},
                            {signals_.Source(), POLLIN, 0},
                            {deafFor > 0 ? -1 : STDIN_FILENO, POLLIN, 0}};
        auto& [output, signal, keyboard] = sources;
        poll(sources, std::size(sources), deafFor > 0 ? deafFor : -1);

        if (output.revents & POLLIN) {
            Show(ReadOutput());
            // A shell prints its prompt after each `cd`, and cannot be asked where it is once it has ended.
            const pid_t foreground = followDirectory ? tcgetpgrp(master_.Get()) : keeper;
            if (std::string seen = foreground != keeper ? DirectoryOf(foreground) : ""; !seen.empty()) {
                ending.lastDirectory = std::move(seen);
            }
        }
        if (signal.revents != 0 && HandleSignals(keeper, ending)) return;
        if (keyboard.revents != 0) {
            const auto typed = console_.Read();
            if (!typed) return HangUp(SIGHUP, keeper);
            unsent_ += *typed;
        }
        SendInput();
    }
}

bool Relay::HandleSignals(pid_t keeper, Ending& ending) {
    while (const int signal = signals_.Next().number) {
        if (signal == SIGWINCH) FitToConsole();
        if (signal == SIGTSTP) StopWithTheConsole(true);
        // The close request waits for the command to end, and is then the program's to answer.
        if (signal == SIGTERM) closeRequested_ = true;
        if (signal != SIGTERM && Signals::AsksToEnd(signal)) HangUp(signal, keeper);
    }
    int status = 0;
    if (waitpid(keeper, &status, WNOHANG) != keeper) return false;
    ending.exitCode = ExitCodeOf(status);
    return true;
}

// The terminal hangs up on whatever is in its foreground when the leader of its session ends.
void Relay::HangUp(int signal, pid_t keeper) {
    endSignal_ = signal;
    kill(keeper, SIGKILL);
}

void Relay::Show(std::string_view bytes) {
    console_.Write(bytes);
    screen_.Feed(bytes);
}

void Relay::AwaitKey() {
    while (endSignal_ == 0) {
        pollfd sources[] = {{STDIN_FILENO, POLLIN, 0}, {signals_.Source(), POLLIN, 0}};
        poll(sources, std::size(sources), -1);
        if (sources[0].revents != 0) {
            if (!console_.Read()) endSignal_ = SIGHUP;
            return;
        }
        const int signal = signals_.Next().number;
        if (signal == SIGTSTP) StopWithTheConsole(false);
        if (signal == SIGTERM) {
            closeRequested_ = true;
            return;
        }
        if (signal != 0 && Signals::AsksToEnd(signal)) endSignal_ = signal;
    }
}

// The command goes on meanwhile, on its own terminal. The shell gets the user's in the modes that it had lent, on
// the usual screen; a full-screen command gets its own screen back and is asked to draw it afresh.
void Relay::StopWithTheConsole(bool passingOutputThrough) {
    const bool fullScreen = screen_.OnAlternateScreen();
    if (fullScreen) console_.Reset();
    console_.GiveBack();
    Signals::StopHere();
    console_.PassOutputThrough(passingOutputThrough);
    if (!fullScreen) return;
    console_.Write(std::string(kAlternateScreen) + screen_.InputModes());
    if (const pid_t foreground = tcgetpgrp(master_.Get()); foreground > 0) kill(-foreground, SIGWINCH);
}

std::string Relay::TakeUnreadInput() {
    termios modes{};
    if (!slave_ || tcgetattr(slave_.Get(), &modes) != 0) return {};
    const bool enterWasTranslated = (modes.c_iflag & ICRNL) != 0;
    modes.c_lflag &= ~static_cast<tcflag_t>(ICANON);  // Gives up a line that was not finished, too.
    modes.c_cc[VMIN] = 0;
    modes.c_cc[VTIME] = 0;
    tcsetattr(slave_.Get(), TCSANOW, &modes);

    std::string unread;
    char block[kBlockSize];
    for (ssize_t count = 0; (count = read(slave_.Get(), block, sizeof block)) > 0;) {
        unread.append(block, static_cast<std::size_t>(count));
    }
    if (enterWasTranslated) std::replace(unread.begin(), unread.end(), '\n', '\r');
    std::erase(unread, '\0');  // What is left of an end-of-file key.
    return unread + std::exchange(unsent_, {});
}

void Relay::AbsorbBackgroundOutput() { screen_.Feed(ReadOutput()); }

ScreenModel& Relay::Screen() {
    FitToConsole();
    return screen_;
}

bool Relay::OpenTerminal() {
    if (slave_) return true;
    Descriptor master(posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC | O_NONBLOCK));
    if (!master || grantpt(master.Get()) != 0 || unlockpt(master.Get()) != 0) return false;
    const char* name = ptsname(master.Get());
    slave_ = Descriptor(name ? open(name, O_RDWR | O_NOCTTY | O_CLOEXEC) : -1);
    if (slave_) master_ = std::move(master);
    return static_cast<bool>(slave_);
}

void Relay::FitToConsole() {
    screen_.Resize(console_.Size());
    const winsize window = console_.Window();
    if (master_) ioctl(master_.Get(), TIOCSWINSZ, &window);
}

std::string Relay::ReadOutput() {
    char block[kBlockSize];
    const ssize_t count = read(master_.Get(), block, sizeof block);
    return count > 0 ? std::string(block, static_cast<std::size_t>(count)) : std::string();
}

void Relay::SendInput() {
    if (unsent_.empty()) return;
    const ssize_t sent = write(master_.Get(), unsent_.data(), unsent_.size());
    if (sent > 0) unsent_.erase(0, static_cast<std::size_t>(sent));
}

}  // namespace loader
