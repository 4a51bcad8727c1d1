// A long run of random keys, clicks, pastes and resizes against the real program, built with the sanitizers, on a
// terminal of the test's own. Every drive letter and port leads into the sandbox, commands are only written down, and
// all that lies outside the sandbox is read-only for the program, so that a path typed past every drive only looks.
// It fails on a sanitizer report, on a program that stops answering, and on one that cannot be made to quit.
//
// By hand, longer:  KORVALITH_RANDOM_SEED=7 KORVALITH_RANDOM_EVENTS=100000 build/sanitize/tests/e2e_tests
//                   --gtest_filter='RandomKeys*'

#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/e2e/child_process.h"
#include "tests/support/e2e/confinement.h"
#include "tests/support/e2e/key_bytes.h"
#include "tests/support/e2e/sandbox.h"

namespace test {
namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

// Generous, for a program under the sanitizers on a busy machine.
constexpr auto kAnswerTime = 60s;
constexpr auto kQuiet = 150ms;
constexpr int kProbeEvery = 40;
constexpr int kShortRun = 3000;
constexpr int kUnconfined = 125;

std::uint64_t NumberFromEnvironment(const char* name, std::uint64_t otherwise) {
    const char* text = std::getenv(name);
    return text && *text ? std::strtoull(text, nullptr, 10) : otherwise;
}

// One end of a pseudo-terminal. The test keeps the master; the other end is opened by name.
class Pty {
public:
    Pty() : master_(posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC)) {
        if (master_ < 0 || grantpt(master_) != 0 || unlockpt(master_) != 0) throw std::runtime_error("No pty");
        fcntl(master_, F_SETFL, fcntl(master_, F_GETFL) | O_NONBLOCK);
        // The slave end stays open here too, so that a port keeps its line between two starts of the program.
        slave_ = open(SlaveName().c_str(), O_RDWR | O_NOCTTY | O_CLOEXEC);
    }
    ~Pty() {
        close(master_);
        close(slave_);
    }
    Pty(const Pty&) = delete;

    int Master() const { return master_; }
    void LogTo(const std::string& path) { log_.open(path, std::ios::binary); }
    std::uint64_t received = 0;
    std::string SlaveName() const { return ptsname(master_); }

    // Everything that is waiting; the number of bytes.
    std::size_t Drain() {
        std::size_t total = 0;
        char buffer[65536];
        for (ssize_t count; (count = read(master_, buffer, sizeof buffer)) > 0;) {
            total += count;
            if (log_) log_.write(buffer, count);
            recent_.append(buffer, count);
        }
        if (recent_.size() > kRecentBytes) recent_.erase(0, recent_.size() - kRecentBytes);
        received += total;
        return total;
    }

    // The words of the last output, without its control sequences: what the loader or a dying program said last.
    std::string RecentWords() const {
        std::string words;
        for (std::size_t i = 0; i < recent_.size(); ++i) {
            const char c = recent_[i];
            if (c == '\x1b' && i + 1 < recent_.size() && recent_[i + 1] == '[') {
                for (i += 2; i < recent_.size() && (recent_[i] < 0x40 || recent_[i] > 0x7e); ++i) {
                }
            } else if (c == '\x1b' && i + 1 < recent_.size() && recent_[i + 1] == ']') {
                for (i += 2; i < recent_.size() && recent_[i] != '\a' && recent_[i] != '\x1b'; ++i) {
                }
            } else if (static_cast<unsigned char>(c) >= ' ' && c != 0x7f) {
                if (c != ' ' || (!words.empty() && words.back() != ' ')) words += c;
            } else if (!words.empty() && words.back() != ' ') {
                words += ' ';
            }
        }
        return words.substr(words.size() > kRecentWords ? words.size() - kRecentWords : 0);
    }

    // False when the other side takes nothing for that long.
    bool Send(std::string_view bytes, Clock::duration patience) {
        const auto deadline = Clock::now() + patience;
        while (!bytes.empty()) {
            const ssize_t count = write(master_, bytes.data(), bytes.size());
            if (count > 0) {
                bytes.remove_prefix(count);
                continue;
            }
            Drain();
            if (Clock::now() > deadline) return false;
            pollfd wait{master_, POLLOUT, 0};
            poll(&wait, 1, 10);
        }
        return true;
    }

    // Waits until some output arrives; false when none does in that time.
    bool AwaitOutput(Clock::duration patience) {
        const auto deadline = Clock::now() + patience;
        while (Clock::now() < deadline) {
            if (Drain() > 0) return true;
            pollfd wait{master_, POLLIN, 0};
            poll(&wait, 1, 20);
        }
        return false;
    }

    // Reads until nothing comes for a while; false when the output never pauses.
    bool AwaitQuiet(Clock::duration patience) {
        const auto deadline = Clock::now() + patience;
        auto quietFrom = Clock::now();
        while (Clock::now() - quietFrom < kQuiet) {
            if (Drain() > 0) quietFrom = Clock::now();
            if (Clock::now() > deadline) return false;
            pollfd wait{master_, POLLIN, 0};
            poll(&wait, 1, 10);
        }
        return true;
    }

    void Resize(int width, int height) {
        const winsize size{static_cast<unsigned short>(height), static_cast<unsigned short>(width), 0, 0};
        ioctl(master_, TIOCSWINSZ, &size);  // The kernel tells the foreground with SIGWINCH.
    }

private:
    static constexpr std::size_t kRecentBytes = 16384;
    static constexpr std::size_t kRecentWords = 1500;

    int master_;
    int slave_ = -1;
    std::ofstream log_;
    std::string recent_;
};

// A throw-away world in which every drive letter, port and printer is a file or directory of the sandbox.
struct World {
    World() {
        std::string drives = "[Drives]\n";
        for (char letter = 'A'; letter <= 'Z'; ++letter) {
            std::string path = sandbox.Root() + "/drive-" + letter;
            if (letter == 'C') path = sandbox.Path();
            if (letter == 'H') path = sandbox.Home();
            if (letter == 'A' || letter == 'B') path += ".img";
            if (letter > 'C' && letter != 'H') fs::create_directories(path);
            drives += std::string(1, letter) + '=' + path + '\n';
        }
        // A: holds a real file system; B: is a diskette still to be formatted.
        RunCommand({"mkfs.fat", "-C", sandbox.Root() + "/drive-A.img", "1440"}, sandbox.environment);

        std::string ports = "[Ports]\n";
        for (int com = 1; com <= 8; ++com) {
            const std::string device = com <= 2 ? lines[com - 1].SlaveName() : sandbox.Root() + "/no-port";
            ports += "COM" + std::to_string(com) + '=' + device + '\n';
        }
        for (int lpt = 1; lpt <= 4; ++lpt) {
            ports += "LPT" + std::to_string(lpt) + '=' + sandbox.Root() + "/lpt" + std::to_string(lpt) + ".prn\n";
        }
        fs::create_directories(sandbox.StartDirectory());
        std::ofstream(HostSettings()) << drives << ports;
        // Where the program keeps its files when QV names no directory; the same drives hold there.
        fs::create_directories(ProgramLayer());
        std::ofstream(ProgramLayer() + "/QVHOST.INI") << drives << ports;

        sandbox.Write("readme.txt", "Lines of text\nto view, edit and search.\n\tA tab, and the end.\n");
        sandbox.Write("docs/letter.txt", std::string(3000, 'x') + "\nend\n");
        sandbox.Write("docs/table.csv", "a,b,c\n1,2,3\n");
        sandbox.Write("bin/tool.bat", "@echo off\necho %1\n");
        sandbox.Write("data.bin", std::string("\0\1\2\3\xff\xfe binary", 13));
        sandbox.MakeDirectory("empty");

        fs::create_directories(sandbox.Root() + "/sanitizer");
        const std::string common = "log_path=" + sandbox.Root() + "/sanitizer/report:print_stacktrace=1";
        sandbox.environment.insert(
            sandbox.environment.end(),
            {"TERM=xterm-256color", "ASAN_OPTIONS=detect_leaks=1:" + common, "UBSAN_OPTIONS=halt_on_error=1:" + common,
             "KORVALITH_RECORD_COMMANDS=" + sandbox.Root() + "/commands"});
    }

    // Kept as it is: without it, C: would be the host's root.
    std::string HostSettings() const { return sandbox.StartDirectory() + "/QVHOST.INI"; }
    // What the program writes beside itself, as it does once the environment names no QV directory.
    std::string ProgramLayer() const { return sandbox.Root() + "/program"; }

    // In a child: nothing outside the sandbox can be changed from here on, or the child ends.
    void Confine() const {
        const std::string program = fs::path(BuiltFile("lib/korvalith")).lexically_normal();
        const Confinement confinement{.directory = sandbox.Root(),
                                      .overlays = {{program, ProgramLayer()}},
                                      .readOnly = {HostSettings(), program + "/QVHOST.INI"}};
        if (const std::string failure = test::Confine(confinement); !failure.empty()) {
            std::ofstream(sandbox.Root() + "/unconfined") << failure;
            _exit(kUnconfined);
        }
    }

    // Empty when a child can be confined, else why not.
    std::string WhyUnconfined() const {
        ChildProcess probe({"/bin/true"}, sandbox.environment, [&] { Confine(); });
        if (probe.Wait() == 0) return {};
        std::ifstream report(sandbox.Root() + "/unconfined");
        return "Cannot keep the run inside its sandbox: " + std::string(std::istreambuf_iterator<char>(report), {});
    }

    // What the sanitizers and the program's own error report wrote, empty while they are silent.
    // A report with the code 00 is the status that Ctrl+Shift+` writes, and no error.
    std::string Reports() const {
        std::string text;
        for (const std::string& directory : {sandbox.StartDirectory(), ProgramLayer()}) {
            std::ifstream error(directory + "/QV.ERR");
            const std::string log(std::istreambuf_iterator<char>(error), {});
            for (std::size_t from = 0; from < log.size();) {
                const std::size_t to = std::min(log.find("\r\n----<", from + 1), log.size());
                const std::string report = log.substr(from, to - from);
                if (report.find("\r\nERR :00\r\n") == std::string::npos) text += "QV.ERR:\n" + report;
                from = to;
            }
        }
        for (const auto& entry : fs::directory_iterator(sandbox.Root() + "/sanitizer")) {
            std::ifstream file(entry.path());
            text += entry.path().filename().string() + ":\n" +
                    std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
        }
        return text;
    }

    std::array<Pty, 2> lines;
    Sandbox sandbox;
};

// The events, weighted towards what takes the program deep into its dialogs and tools.
class RandomInput {
public:
    explicit RandomInput(std::uint64_t seed) : random_(seed) {}

    struct Event {
        std::string bytes;
        std::string description;
        int width = 0, height = 0;  // A resize when not 0.
    };

    Event Next() {
        Event event = Any();
        // What quits comes seldom, so that the run goes deep rather than starting again and again.
        while ((event.description == "F10" || event.description == "Alt+x") && Below(10) != 0) event = Any();
        return event;
    }

    Event Any() {
        const int kind = Below(100);
        if (kind < 30) return Key(Pick(kMovingKeys));
        if (kind < 40) return Key(Modified(Pick(kFunctionKeys)));
        if (kind < 47) return Key("Alt+" + std::string(1, Letter()));
        if (kind < 50) return Key(Pick(kSymbolModifiers) + Pick(kSymbols));
        if (kind < 55) return Key("Ctrl+" + std::string(1, Letter()));
        if (kind < 67) return Typed();
        if (kind < 71) return Key("Esc");
        if (kind < 83) return Mouse();
        if (kind < 85) return Paste();
        if (kind < 88) return Resize();
        if (kind < 92) return Key(Modified(Pick(kMovingKeys)));
        if (kind < 96) return Sequence();
        return Noise();
    }

    Event Resize() {
        width_ = Below(4) == 0 ? 20 + Below(30) : 40 + Below(121);
        height_ = Below(4) == 0 ? 5 + Below(10) : 12 + Below(49);
        return {.description = "resize " + std::to_string(width_) + "x" + std::to_string(height_),
                .width = width_,
                .height = height_};
    }

private:
    static constexpr std::array kMovingKeys{
        "Up",   "Down", "Left", "Right", "Enter",     "Enter",    "Tab",       "Space",    "Home",     "End",
        "PgUp", "PgDn", "Ins",  "Del",   "Backspace", "GrayPlus", "GrayMinus", "GrayStar", "Shift+Tab"};
    static constexpr std::array kFunctionKeys{"F1", "F2", "F3", "F4",  "F5",  "F6",
                                              "F7", "F8", "F9", "F10", "F11", "F12"};
    static constexpr std::array kModifiers{"", "Shift+", "Ctrl+", "Alt+", "Ctrl+Shift+", "Alt+Shift+"};
    // Digits and punctuation, which only their modifiers make commands of.
    static constexpr std::array kSymbols{"0", "1", "2", "3", "4", "5", "6", "7", "8",  "9", "-",
                                         "=", "[", "]", ";", "'", ",", ".", "/", "\\", "`"};
    static constexpr std::array kSymbolModifiers{"Alt+", "Ctrl+", "Ctrl+Shift+", "Alt+Shift+"};

    int Below(int n) { return std::uniform_int_distribution<int>(0, n - 1)(random_); }
    template <typename T, std::size_t N>
    std::string Pick(const std::array<T, N>& choices) {
        return choices[Below(N)];
    }
    char Letter() { return static_cast<char>('a' + Below(26)); }
    std::string Modified(const std::string& key) { return Pick(kModifiers) + key; }

    Event Key(const std::string& name) {
        try {
            return {.bytes = KeyBytes(name), .description = name};
        } catch (const std::exception&) {
            return {.bytes = KeyBytes("Right"), .description = "Right for " + name};
        }
    }

    Event Typed() {
        static constexpr std::string_view kCharacters =
            "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789 .,:;*?\\/-+=_~!@#$%^&()[]{}<>'\"|`";
        std::string text;
        for (int count = 1 + Below(Below(3) == 0 ? 40 : 4); count > 0; --count)
            text += kCharacters[Below(kCharacters.size())];
        if (Below(8) == 0) text += "\xc3\xa9\xd0\x96";  // Letters outside ASCII, in UTF-8.
        return {.bytes = text, .description = "type \"" + text + '"'};
    }

    Event Paste() {
        std::string text = Typed().bytes;
        if (Below(2) == 0) text += "\r\nsecond line\r\n\x1b[A\x03";
        return {.bytes = "\x1b[200~" + text + "\x1b[201~", .description = "paste"};
    }

    Event Mouse() {
        const int x = 1 + Below(width_ + 2);
        const int y = 1 + Below(height_ + 2);
        auto report = [](int button, int x, int y, char final) {
            return "\x1b[<" + std::to_string(button) + ';' + std::to_string(x) + ';' + std::to_string(y) + final;
        };
        const int shape = Below(10);
        if (shape < 2) {
            const int wheel = 64 + Below(2);
            return {.bytes = report(wheel, x, y, 'M'), .description = "wheel"};
        }
        int button = shape < 7 ? 0 : shape < 9 ? 2 : 1;
        constexpr std::array kHeld{4, 8, 16, 20};  // Shift, Alt, Ctrl, Ctrl+Shift.
        if (Below(6) == 0) button += kHeld[Below(kHeld.size())];
        std::string bytes = report(button, x, y, 'M');
        if (Below(4) == 0) bytes += report(button, x, y, 'm') + report(button, x, y, 'M');  // A double click.
        std::string description = "click " + std::to_string(x) + ',' + std::to_string(y);
        if (Below(3) == 0) {
            const int toX = 1 + Below(width_), toY = 1 + Below(height_);
            for (int step = 1; step <= 4; ++step) {
                bytes += report(button + 32, x + (toX - x) * step / 4, y + (toY - y) * step / 4, 'M');
            }
            description += " drag";
        }
        bytes += report(button, x, y, 'm');
        return {.bytes = bytes, .description = description};
    }

    // A well-formed sequence with odd numbers: keys with kitty's fields, or keys that no table knows.
    Event Sequence() {
        std::string bytes = "\x1b[";
        const int fields = Below(4);
        for (int i = 0; i < fields; ++i) {
            if (i > 0) bytes += Below(3) == 0 ? ':' : ';';
            bytes += std::to_string(Below(3) == 0 ? Below(70000) : Below(30));
        }
        static constexpr std::string_view kFinals = "ABCDEFHPQRSu~MmZ";
        bytes += kFinals[Below(kFinals.size())];
        return {.bytes = bytes, .description = "sequence " + bytes.substr(1)};
    }

    // Bytes of any value, which a terminal would never send, but a broken link or a cat of a binary file may.
    Event Noise() {
        std::string bytes;
        for (int count = 1 + Below(12); count > 0; --count) bytes += static_cast<char>(Below(256));
        return {.bytes = bytes, .description = "noise"};
    }

    std::mt19937_64 random_;
    int width_ = 80, height_ = 25;
};

// The real program on the test's own terminal, started again whenever it ends by itself.
class Session {
public:
    explicit Session(World& world) : world_(world) {
        if (const char* log = std::getenv("KORVALITH_RANDOM_LOG")) terminal_.LogTo(log);
    }

    void Start() {
        terminal_.Resize(width_, height_);
        const std::string slave = terminal_.SlaveName();
        program_ = std::make_unique<ChildProcess>(Command{BuiltFile("bin/korvalith")}, world_.sandbox.environment, [&] {
            setsid();
            const int terminal = open(slave.c_str(), O_RDWR);
            ioctl(terminal, TIOCSCTTY, 0);
            for (int standard : {STDIN_FILENO, STDOUT_FILENO, STDERR_FILENO}) dup2(terminal, standard);
            if (terminal > STDERR_FILENO) close(terminal);
            world_.Confine();
            if (chdir(world_.sandbox.Path().c_str()) != 0) _exit(126);
        });
        ++starts;
    }

    // The exit code when the program has ended, else nothing.
    std::optional<int> Ended() {
        siginfo_t state{};
        if (waitid(P_PID, program_->Id(), &state, WEXITED | WNOHANG | WNOWAIT) != 0 || state.si_pid == 0) {
            return std::nullopt;
        }
        return program_->Wait();
    }

    // Whether the program still answers: a change of size must be drawn anew.
    bool Answers() {
        // Long work draws its progress, but stops at Esc; a loop that does nothing but draw does not.
        if (!terminal_.AwaitQuiet(kAnswerTime)) {
            terminal_.Send(KeyBytes("Esc"), kAnswerTime);
            if (!terminal_.AwaitQuiet(kAnswerTime)) return false;
        }
        width_ = width_ == 80 ? 81 : 80;
        terminal_.Resize(width_, height_);
        if (terminal_.AwaitOutput(10s)) return true;
        // Something that waits for a key, like the pause after a command, draws nothing on a resize.
        terminal_.Send(KeyBytes("Right"), kAnswerTime);
        return terminal_.AwaitOutput(kAnswerTime);
    }

    bool Send(const RandomInput::Event& event) {
        if (event.width != 0) {
            width_ = event.width;
            height_ = event.height;
            terminal_.Resize(width_, height_);
            return true;
        }
        return terminal_.Send(event.bytes, kAnswerTime);
    }

    void Settle() { terminal_.AwaitQuiet(2s); }
    void DrainPorts() {
        for (Pty& line : world_.lines) line.Drain();
    }

    // Leaves whatever is open and quits with Alt+X, answering the questions that come; the exit code.
    std::optional<int> Quit() {
        for (int attempt = 0; attempt < 30; ++attempt) {
            if (const auto ended = Ended()) return ended;
            // After the question to quit may come one whether to keep a changed text: no, or at times yes.
            const char* keep = attempt % 3 == 2 ? "Enter" : "n";
            for (const char* keys : {"Esc", "Esc", "Esc", "Alt+X", "Enter", keep, keep}) {
                terminal_.Send(KeyBytes(keys), 5s);
                terminal_.AwaitQuiet(3s);
                if (const auto ended = Ended()) return ended;
            }
        }
        return std::nullopt;
    }

    // Where the loader and the program are, for a program that stopped answering.
    std::string Stacks() const {
        if (!program_) return {};
        std::string text;
        std::vector<pid_t> processes{program_->Id()};
        for (std::size_t i = 0; i < processes.size(); ++i) {
            const std::vector<pid_t> children = ChildrenOf(processes[i]);
            processes.insert(processes.end(), children.begin(), children.end());
            const std::string id = std::to_string(processes[i]);
            text += RunCommand({"gdb", "-batch", "-p", id, "-ex", "thread apply all bt 40"}, world_.sandbox.environment)
                        .output;
        }
        return text;
    }

    std::uint64_t Received() const { return terminal_.received; }
    std::string RecentWords() const { return terminal_.RecentWords(); }
    int starts = 0;

private:
    World& world_;
    Pty terminal_;
    std::unique_ptr<ChildProcess> program_;
    int width_ = 80, height_ = 25;
};

TEST(RandomKeys, FindNoCrashHangOrLeak) {
#ifndef KORVALITH_COMMAND_RECORDER
    GTEST_SKIP() << "Only the sanitizer build records commands instead of running them";
#endif
    const std::uint64_t seed = NumberFromEnvironment("KORVALITH_RANDOM_SEED", 1);
    const std::uint64_t events = NumberFromEnvironment("KORVALITH_RANDOM_EVENTS", kShortRun);
    World world;
    if (const std::string why = world.WhyUnconfined(); !why.empty()) GTEST_SKIP() << why;
    Session run(world);
    RandomInput input(seed);
    std::deque<std::string> trail;
    auto context = [&] {
        std::string text = "seed " + std::to_string(seed) + ", the last events:\n";
        for (const std::string& line : trail) text += "  " + line + '\n';
        return text + "The last words on the terminal:\n  " + run.RecentWords() + '\n' + world.Reports();
    };

    run.Start();
    ASSERT_TRUE(run.Answers()) << "The program does not start";
    for (std::uint64_t event = 1; event <= events; ++event) {
        const RandomInput::Event next = input.Next();
        trail.push_back(std::to_string(event) + ": " + next.description);
        if (trail.size() > 60) trail.pop_front();
        ASSERT_TRUE(run.Send(next)) << "The program takes no input\n" << context() << run.Stacks();
        run.DrainPorts();
        if (event % kProbeEvery != 0) continue;

        if (const auto ended = run.Ended()) {
            ASSERT_EQ(*ended, 0) << context();
            ASSERT_EQ(world.Reports(), "") << context();
            trail.push_back("(the program ended; started again)");
            run.Start();
        }
        ASSERT_TRUE(run.Answers()) << "The program does not answer\n" << context() << run.Stacks();
        ASSERT_EQ(world.Reports(), "") << context();
    }
    run.Settle();
    const auto ended = run.Quit();
    ASSERT_TRUE(ended) << "The program does not quit\n" << context() << run.Stacks();
    EXPECT_EQ(*ended, 0) << context();
    EXPECT_EQ(world.Reports(), "") << context();
    std::ifstream commands(world.sandbox.Root() + "/commands");
    const auto recorded = std::count(std::istreambuf_iterator<char>(commands), {}, '\n');
    std::printf("seed %llu: %llu events, %d starts, %lld commands recorded, %llu bytes drawn\n",
                static_cast<unsigned long long>(seed), static_cast<unsigned long long>(events), run.starts,
                static_cast<long long>(recorded), static_cast<unsigned long long>(run.Received()));
}

// A typed path past every drive reaches the host's root, and a QV removed from the environment the program's own
// directory; there the run may look, but change nothing.
TEST(RandomKeys, ChangeNothingOutsideTheirSandbox) {
    World world;
    if (const std::string why = world.WhyUnconfined(); !why.empty()) GTEST_SKIP() << why;
    const std::string outside = world.sandbox.Root() + "-outside";
    const std::string script =
        "touch \"$1\" 2>/dev/null && exit 1; touch \"$2\" || exit 2;"
        "rm -f \"$3\" 2>/dev/null; mv \"$3\" \"$3.old\" 2>/dev/null; test -f \"$3\" || exit 3;"
        "echo C=/ 2>/dev/null >>\"$3\" && exit 4; exit 0";
    for (const std::string& settings : {world.HostSettings(), BuiltFile("lib/korvalith/QVHOST.INI")}) {
        ChildProcess shell({"/bin/sh", "-c", script, "sh", outside, world.sandbox.Path("new.txt"), settings},
                           world.sandbox.environment, [&] { world.Confine(); });
        EXPECT_EQ(shell.Wait(), 0) << settings << " 1: wrote outside, 2: not inside, 3: lost QVHOST.INI, 4: changed it";
    }
    // The program's own directory takes its files, but keeps them in the sandbox.
    ChildProcess writer({"/bin/sh", "-c", "echo notes >\"$1/Jotterix.QV\"", "sh", BuiltFile("lib/korvalith")},
                        world.sandbox.environment, [&] { world.Confine(); });
    EXPECT_EQ(writer.Wait(), 0);
    EXPECT_TRUE(fs::exists(world.ProgramLayer() + "/Jotterix.QV"));
    EXPECT_FALSE(fs::exists(BuiltFile("lib/korvalith/Jotterix.QV")));
    std::error_code ignored;
    fs::remove(outside, ignored);
}

}  // namespace
}  // namespace test
