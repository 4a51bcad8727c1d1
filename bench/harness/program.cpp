/*
 * Starts a command on a new pty and lets a case type into it and wait for what it paints. Input
 * goes out through the master, and what comes back is fed to the emulated screen and counted. All
 * waiting goes through WaitUntil, which tries a condition and takes output by turns; as output is
 * read nowhere else, the screen and the byte count stand still between waits. Once the pty reports
 * its end, waits whose condition does not hold throw with the last screen.
 */
#include "bench/harness/program.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <stdexcept>

#include "host/clock.h"
#include "tests/support/e2e/key_bytes.h"

namespace bench {
namespace {

constexpr host::ScreenSize kSize{80, 25};
constexpr host::Duration kPatience = 180 * host::kSecond;

int OpenMaster() {
    // Reads and writes must not block: a program stuck on a full output buffer takes no input, and
    // Type could then never get round to reading that output.
    const int master = posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC | O_NONBLOCK);
    const winsize size{kSize.height, kSize.width};
    if (master < 0 || unlockpt(master) != 0 || ioctl(master, TIOCSWINSZ, &size) != 0) {
        throw std::runtime_error("Cannot open a pty");
    }
    return master;
}

host::Duration Now() { return host::TheClock().Monotonic(); }

}  // namespace

test::Command Korvalith(const test::Command& arguments) {
    test::Command command{test::BuiltFile("bin/korvalith")};
    command.insert(command.end(), arguments.begin(), arguments.end());
    return command;
}

Program::Program(const test::Sandbox& sandbox, std::string_view directory, const test::Command& command)
    : master_(OpenMaster()), screen_(kSize) {
    std::vector<std::string> environment = sandbox.environment;
    environment.push_back("TERM=xterm-256color");
    const int slave = open(ptsname(master_), O_RDWR | O_NOCTTY | O_CLOEXEC);
    child_ = std::make_unique<test::ChildProcess>(command, environment, [&] {
        // Only a session leader can take a controlling terminal, so setsid comes before TIOCSCTTY.
        // The copies that dup2 makes stay open across exec, while the original slave closes by
        // O_CLOEXEC.
        setsid();
        ioctl(slave, TIOCSCTTY, 0);
        for (int stream : {STDIN_FILENO, STDOUT_FILENO, STDERR_FILENO}) dup2(slave, stream);
        if (chdir(sandbox.Path(directory).c_str()) != 0) _exit(EXIT_FAILURE);
    });
    // While this process held the slave open, the master would not report a hangup, and ended_
    // would stay false after the program's exit.
    close(slave);
}

Program::~Program() {
    close(master_);
    child_.reset();
}

Program& Program::Press(std::string_view names) { return Type(test::KeyBytes(names)); }

Program& Program::Type(std::string_view bytes) {
    return WaitUntil("the program to take its input", [&] {
        // The pty may take just a part, or nothing when it is full. What is left is tried again
        // after each TakeOutput.
        if (const ssize_t count = write(master_, bytes.data(), bytes.size()); count > 0) bytes.remove_prefix(count);
        return bytes.empty();
    });
}

Program& Program::WaitFor(std::string_view text) {
    return WaitUntil('"' + std::string(text) + '"', [&] { return Shows(text); });
}

Program& Program::WaitForGone(std::string_view text) {
    return WaitUntil('"' + std::string(text) + "\" to go", [&] { return !Shows(text); });
}

Program& Program::WaitUntil(std::string_view what, const std::function<bool()>& condition) {
    // The condition is tried before the end and the deadline are looked at, so output that came
    // just before the program ended still satisfies a wait.
    for (const host::Duration deadline = Now() + kPatience; !condition(); TakeOutput()) {
        if (ended_ || Now() > deadline) {
            throw std::runtime_error("Waited in vain for " + std::string(what) + ". The screen:\n" + Text());
        }
    }
    return *this;
}

int Program::WaitForExit() {
    WaitUntil("the exit", [&] { return ended_; });
    return child_->Wait();
}

Program& Program::Watch(double seconds) {
    const host::Duration end = Now() + static_cast<host::Duration>(seconds * host::kSecond);
    // A program that ends before the time is up makes this throw, like any other wait.
    return WaitUntil("time to pass", [&] { return Now() >= end; });
}

std::int64_t Program::PeakMemory() const {
    std::ifstream status("/proc/" + std::to_string(ProgramId()) + "/status");
    std::int64_t kilobytes = 0;
    for (std::string word; status >> word;) {
        // The kernel gives this peak in kB, hence the factor below. Without such a line the result
        // is 0.
        if (word == "VmHWM:") status >> kilobytes;
    }
    return kilobytes * 1024;
}

double Program::CpuSeconds() const {
    clockid_t clock{};
    timespec used{};
    if (clock_getcpuclockid(ProgramId(), &clock) != 0 || clock_gettime(clock, &used) != 0) {
        throw std::runtime_error("The program has ended");
    }
    return static_cast<double>(used.tv_sec) + static_cast<double>(used.tv_nsec) / 1e9;
}

void Program::TakeOutput() {
    pollfd output{master_, POLLIN};
    // Waits at most a millisecond for output, which sets the pace of the loop in WaitUntil.
    if (poll(&output, 1, 1) <= 0) return;
    char buffer[65536];
    const ssize_t count = read(master_, buffer, sizeof buffer);
    if (count > 0) {
        screen_.Feed({buffer, static_cast<std::size_t>(count)});
        received_ += count;
    } else if (count == 0 || errno != EAGAIN) {
        ended_ = true;
    }
}

pid_t Program::ProgramId() const {
    const std::vector<pid_t> children = test::ChildrenOf(child_->Id());
    return children.empty() ? child_->Id() : children.back();
}

}  // namespace bench
