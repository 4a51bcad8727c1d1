/*
 * Runs real scripts and jobs through TaskRunner on a pseudo-terminal and checks what they leave
 * behind: exit code, directory, environment, unread keys, screen and files. The fixture holds the
 * master side as the keyboard and puts the other side in place of standard input and output while
 * a task runs. A run changes the directory and environment of the test process itself, so the
 * fixture saves them first and restores them at the end.
 */
#include "loader/task_runner.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>

#include "loader/private_directory.h"
#include "loader/system.h"

namespace loader {
namespace {

using namespace host::messages;
using host::Descriptor;

// Runs real tasks, with a terminal of the test's own as the user's.
class TaskRunnerTest : public testing::Test {
protected:
    TaskRunnerTest() : keyboard_(posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC)) {
        // The other side cannot be opened until it is unlocked. O_NOCTTY keeps it from becoming
        // the test's controlling terminal.
        unlockpt(keyboard_.Get());
        terminal_ = Descriptor(open(ptsname(keyboard_.Get()), O_RDWR | O_NOCTTY | O_CLOEXEC));
        // Lasts to the end of the constructor, so the Console is built with the pseudo-terminal as
        // standard input and output.
        const OnTerminal redirected(terminal_);
        console_.emplace();
        relay_.emplace(*console_, signals_);
    }

    ~TaskRunnerTest() override {
        // Also takes the process out of the work directory before that is removed.
        before_.Adopt();
        sigprocmask(SIG_SETMASK, &signals_.OriginalMask(), nullptr);
        const OnTerminal redirected(terminal_);
        console_.reset();
    }

    Outcome Run(Task task) {
        // PATH lets the tasks find their programs. OLD is there to be unset, and "no-name", which
        // cannot be a shell variable, to show that such an entry survives.
        const RunRequest request{.task = std::move(task),
                                 .environment = {"PATH=" + EnvironmentOr("PATH", ""), "OLD=1", "no-name=kept"},
                                 .memo = {.hostDirectory = work_.Path()}};
        const OnTerminal redirected(terminal_);
        const Installation built = *Installation::Find();
        const std::string root = ParentOf(ParentOf(built.library));
        return TaskRunner(*relay_, {root + "/bin/korvalith", built.library}, private_.Path()).Run(request);
    }

    void Type(std::string_view keys) { WriteAll(keyboard_.Get(), keys); }
    std::string Path(std::string_view name) const { return work_.Path() + '/' + std::string(name); }
    Relay& TheRelay() { return *relay_; }
    const std::string& PrivatePath() const { return private_.Path(); }

private:
    // Puts a terminal in place of standard input and output for a scope. The members at the end
    // are initialised before the constructor's body runs, so they duplicate the descriptors while
    // these are still the original ones.
    class OnTerminal {
    public:
        explicit OnTerminal(const Descriptor& terminal) {
            // Text still buffered belongs to the old output and would otherwise come out on the
            // terminal.
            std::fflush(stdout);
            dup2(terminal.Get(), STDIN_FILENO);
            dup2(terminal.Get(), STDOUT_FILENO);
        }
        ~OnTerminal() {
            dup2(input_.Get(), STDIN_FILENO);
            dup2(output_.Get(), STDOUT_FILENO);
        }

    private:
        Descriptor input_{dup(STDIN_FILENO)};
        Descriptor output_{dup(STDOUT_FILENO)};
    };

    const ProcessState before_ = ProcessState::Current();
    const PrivateDirectory work_;
    const PrivateDirectory private_;
    Descriptor keyboard_;
    Descriptor terminal_;
    Signals signals_;
    std::optional<Console> console_;
    std::optional<Relay> relay_;
};

Step StepOf(std::vector<std::string> words) {
    Step step;
    for (std::string& word : words) step.arguments.push_back({.text = std::move(word)});
    return step;
}

TEST_F(TaskRunnerTest, TheShellsDirectoryAndEnvironmentHold) {
    // The directory is expected as "link", the path the shell took, not as "real". The value with
    // a line break must come through whole, and exit 3 must not lose any of this.
    EXPECT_EQ(Run(Script{"mkdir real; ln -s real link; cd link; export NEW='a\nb'; unset OLD; exit 3"}).exitCode, 3);
    EXPECT_EQ(ProcessState::Current().directory, Path("link"));
    EXPECT_EQ(EnvironmentOr("NEW", ""), "a\nb");
    EXPECT_EQ(EnvironmentOr("OLD", "gone"), "gone");
    EXPECT_EQ(EnvironmentOr("no-name", "gone"), "kept");
}

TEST_F(TaskRunnerTest, ADirectoryThatIsGoneGivesWayToItsParent) {
    // The shell removes the directory it stands in, so its last path no longer exists.
    Run(Script{"mkdir -p a/b; cd a/b; rmdir ../b"});
    EXPECT_EQ(ProcessState::Current().directory, Path("a"));
}

TEST_F(TaskRunnerTest, KeysReachTheCommandAndThoseItLeavesComeBack) {
    // All of this is typed before the command starts. The read takes "one", and the rest has to
    // come back unchanged, with its \r and the unfinished "thr".
    Type("one\rtwo\rthr");
    Run(Script{"read word; echo \"got $word\" > out"});
    EXPECT_EQ(ReadFile(Path("out")), "got one\n");
    EXPECT_EQ(TheRelay().TakeUnreadInput(), "two\rthr");
}

TEST_F(TaskRunnerTest, NeitherAnInterruptNorASuspensionStrandsTheLoader) {
    // Signal target 0 is the shell's whole process group. The script gets to "mkdir sub" only if
    // it is continued after the suspension, and the interrupt ends it before the sleep does.
    EXPECT_EQ(Run(Script{"kill -TSTP 0; mkdir sub; cd sub; kill -INT 0; sleep 100"}).exitCode, kKilledBy + SIGINT);
    EXPECT_EQ(ProcessState::Current().directory, Path("sub"));
}

TEST_F(TaskRunnerTest, ABackgroundJobOutlivesItsCommandAndStillPrints) {
    // The job blocks on the pipe until the second run writes to it, so "late" is printed after its
    // own command has ended.
    Run(Script{"mkfifo gate; (read line < gate; printf late) &"});
    Run(Script{"echo > gate"});
    while (TheRelay().Screen().LastLine(0) != "late") {
        pollfd output{TheRelay().BackgroundOutput(), POLLIN, 0};
        // The output may come in pieces, hence the loop. The limit of a minute makes a lost job
        // fail the test instead of hanging it.
        ASSERT_EQ(poll(&output, 1, 60'000), 1);
        TheRelay().AbsorbBackgroundOutput();
    }
}

TEST_F(TaskRunnerTest, AJobStopsAtItsFirstFailureAndCleansUp) {
    // Two traps for the cleanup: a directory without write permission that still holds a file, and
    // a link to "kept", whose contents must survive.
    Run(
        Script{"mkdir -p scratch/locked kept; touch kept/f scratch/locked/f; ln -s ../kept scratch/l; chmod 500 "
               "scratch/locked"});
    Step list = StepOf({"cat"});
    // The program gets these lines as a file: cat prints them back one to a line, with "$(a)" not
    // expanded and "-c" not taken as an option.
    list.arguments.push_back({.isList = true, .lines = {"$(a) b", "-c"}});
    list.outputFile = Path("listed");
    const Outcome outcome =
        Run(Job{{list, StepOf({"sh", "-c", "echo broken; exit 9"}), StepOf({"touch", "never"})}, Path("scratch")});

    EXPECT_EQ(ReadFile(Path("listed")), "$(a) b\n-c\n");
    EXPECT_EQ(std::tie(outcome.exitCode, outcome.failedProgram, outcome.lastLine), std::tuple(9, "sh", "broken"));
    // The second step failed with 9, so the third must not have run.
    EXPECT_FALSE(ReadFile(Path("never")));
    EXPECT_FALSE(IsDirectory(Path("scratch")));
    EXPECT_TRUE(ReadFile(Path("kept/f")));
    // The list's file must be gone as well.
    EXPECT_TRUE(ListDirectory(PrivatePath()).empty());
}

TEST_F(TaskRunnerTest, AMissingProgramIsNamed) {
    const Outcome outcome = Run(Job{{StepOf({"no-such-archiver"})}});
    EXPECT_EQ(outcome.exitCode, kNotFound);
    // The exit code says that something was not found, and the last line has to say what.
    EXPECT_NE(outcome.lastLine.find("no-such-archiver"), std::string::npos);
}

}  // namespace
}  // namespace loader
