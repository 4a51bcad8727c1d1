#include "core/system/run_error.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <unistd.h>

#include <exception>
#include <fstream>
#include <optional>
#include <utility>
#include <vector>

#include "core/files/directories.h"
#include "core/files/files.h"
#include "core/screen/screen.h"
#include "core/system/error_log.h"
#include "host/faults.h"
#include "tests/support/host/faulty_drive.h"
#include "tests/support/host/little_memory.h"
#include "tests/support/host/scripted_terminal.h"
#include "tests/support/host/temp_drive.h"

namespace core {
namespace {

constexpr int kBadResourceExitCode = 219;
constexpr int kOutOfMemoryExitCode = 203;
constexpr int kAbortedExitCode = 217;
constexpr std::size_t kBlock = 64 * 1024;
constexpr rlim_t kRoomLeft = 16 * 1024 * 1024;
constexpr host::CodeAddress kLongestCall = 32;  // Bytes from a function's start to its return address.

[[gnu::noinline]] void StopForABadResource() { RunError(RunErrorCode::BadResource); }
// As the run time ends the program for an exception that nobody catches.
[[gnu::noinline]] void GiveUp() { std::terminate(); }

// Takes memory until there is none, as a program does that meets a file too large for it.
void RunOutOfMemory() noexcept {
    std::size_t pages = 0;
    std::ifstream("/proc/self/statm") >> pages;
    const rlimit limit{.rlim_cur = pages * static_cast<rlim_t>(sysconf(_SC_PAGESIZE)) + kRoomLeft,
                       .rlim_max = RLIM_INFINITY};
    setrlimit(RLIMIT_AS, &limit);
    std::vector<std::unique_ptr<char[]>> taken;
    while (true) taken.push_back(std::make_unique<char[]>(kBlock));
}

class FatalError : public testing::Test {
protected:
    FatalError() { Directories().start = "C:\\"; }
    ~FatalError() override {
        Directories() = {};
        Screen() = {};
    }

    test::TempDrive drive;
};

TEST_F(FatalError, RecordsAreAppendedToAPrivateFile) {
    test::ScriptedTerminal terminal({94, 25});
    ScreenRow(24)[0] = {'x', 0x1E};
    WriteErrorLog(0xCC, 0x12ABC);
    const std::string first = drive.Read("QV.ERR");
    EXPECT_EQ(drive.Mode("QV.ERR"), 0600u);
    EXPECT_TRUE(first.starts_with("\r\n----<15-03-2024 12:00:00>\r\nVER :"));

    std::size_t at = 0;
    for (const char* label : {"DATE:", "ERR :CC\r", "ADDR:00012abc\r",
                              "PSP :", "CS  :", "DS  :", "SS  :", "SP  :", "MEMm:", "MEMa:", "STCK:\r\n", "SCR :"}) {
        at = first.find('\n' + std::string(label), at);
        ASSERT_NE(at, first.npos) << label;
    }
    EXPECT_EQ(first.substr(first.size() - (94 * 3 + 2), 98), 'x' + std::string(93, ' ') + "1E07");

    WriteErrorLog(1, 0);
    EXPECT_TRUE(drive.Read("QV.ERR").starts_with(first + "\r\n----<"));
}

// A full disk takes part of a record before it refuses the rest; the next record must not follow a torn one, and a
// log that did not exist before is not left behind empty.
TEST_F(FatalError, ARecordThatDoesNotFitLeavesTheLogAsItWas) {
    for (const bool existed : {false, true}) {
        SCOPED_TRACE(existed);
        if (existed) {
            ASSERT_TRUE(WriteErrorLog(0, 0));
        }
        const std::string before = existed ? drive.Read("QV.ERR") : std::string();
        {
            test::FaultyDrive faults;
            faults.SetRule([&](const test::FileCall& call) {
                if (call.op != test::FileOp::Write) return host::DosError::None;
                drive.Write("QV.ERR", before + "\r\n----<15-03");
                return host::DosError::DiskFull;
            });
            EXPECT_FALSE(WriteErrorLog(1, 0));
        }
        EXPECT_EQ(drive.Exists("QV.ERR"), existed);
        if (existed) {
            EXPECT_EQ(drive.Read("QV.ERR"), before);
        }
    }
}

// The first rows of the screen fit where the whole copy does not: the report that the user sends keeps the error, the
// process and the stack, and the row that did not fit is not left torn.
TEST_F(FatalError, AFullDiskEndsTheScreenCopyAndKeepsTheRestOfTheRecord) {
    test::ScriptedTerminal terminal({40, 12});
    InitVideo();
    ScreenRow(0)[0] = {'x', 0x1E};
    constexpr int kBlocksThatFit = 5;  // the error, the process, the stack, the screen's address and one row
    {
        test::FaultyDrive faults;
        int writes = 0;
        faults.SetRule([&](const test::FileCall& call) {
            if (call.op != test::FileOp::Write || ++writes <= kBlocksThatFit) return host::DosError::None;
            return host::DosError::DiskFull;
        });
        EXPECT_TRUE(WriteErrorLog(0xCC, 0x12ABC));
    }
    const std::string report = drive.Read("QV.ERR");
    const std::size_t screen = report.find("\r\nSCR :");
    ASSERT_NE(screen, std::string::npos) << report;
    EXPECT_TRUE(report.starts_with("\r\n----<")) << report;
    EXPECT_NE(report.find("\r\nERR :CC\r\nADDR:00012abc\r\n"), std::string::npos) << report;
    EXPECT_NE(report.find("\r\nSTCK:\r\n"), std::string::npos) << report;
    const std::string rows = report.substr(report.find("\r\n", screen + 2) + 2);
    constexpr std::size_t kRowLength = 40 + 2 * 40 + 2;
    EXPECT_EQ(rows.size(), kRowLength) << rows;
    EXPECT_TRUE(rows.starts_with("x ") && rows.find("\r\n") == kRowLength - 2) << rows;
}

// QV.ERR is shared by every instance: while one writes a record, or cuts back what a full disk took of it, no other
// may write, or one record would overwrite the other, or be cut back with it.
TEST_F(FatalError, AnotherInstanceWaitsWhileARecordIsWritten) {
    ASSERT_TRUE(WriteErrorLog(0, 0));
    for (const host::DosError outcome : {host::DosError::None, host::DosError::DiskFull}) {
        SCOPED_TRACE(static_cast<int>(outcome));
        test::FaultyDrive faults;
        std::optional<host::DosError> peer;
        faults.SetRule([&](const test::FileCall& call) {
            if (call.op != test::FileOp::Write || peer) return host::DosError::None;
            host::Result<FilePtr> other = OpenFile("C:\\QV.ERR", OpenMode::ReadWrite);
            peer = other ? (*other)->Lock().Error() : other.Error();
            return outcome;
        });
        static_cast<void>(WriteErrorLog(1, 0));
        EXPECT_EQ(peer, host::DosError::SharingViolation);
    }
}

// The short description fits where the long record did not, and would be read as the end of the record before it.
TEST_F(FatalError, ADescriptionIsNotAppendedWhenItsRecordWasNot) {
    ASSERT_TRUE(WriteErrorLog(0, 0));
    const std::string before = drive.Read("QV.ERR");
    test::ScriptedTerminal terminal(host::kSmallestScreen);
    terminal.lineToRead = "it stopped";
    InitVideo();
    {
        test::FaultyDrive faults;
        bool refused = false;
        faults.SetRule([&](const test::FileCall& call) {
            if (call.op != test::FileOp::Write || std::exchange(refused, true)) return host::DosError::None;
            return host::DosError::DiskFull;
        });
        FatalErrorBox(RunErrorCode::InvalidPointer, 0x12ABC);
    }
    EXPECT_EQ(drive.Read("QV.ERR"), before);
    EXPECT_TRUE(terminal.printed.ends_with("The report could not be written to QV.ERR.\n")) << terminal.printed;
}

// The report goes to QV.ERR, or the user is told, after the question, that it could not.
TEST_F(FatalError, TheBoxIsShownOnTheSmallestScreenAndSaysWhenNoReportWasWritten) {
    struct Case {
        std::string start;
        std::string_view after;
    };
    for (const Case& c : {Case{"C:\\", ""}, Case{"C:\\missing\\", "The report could not be written to QV.ERR.\n"}}) {
        SCOPED_TRACE(c.start);
        test::ScriptedTerminal terminal(host::kSmallestScreen);
        terminal.lineToRead = "it stopped";
        InitVideo();
        Directories().start = c.start;
        FatalErrorBox(RunErrorCode::InvalidPointer, 0x12ABC);
        EXPECT_FALSE(terminal.open);
        EXPECT_NE(terminal.printed.find("║  Exception 0CCh at address 0001:2ABC"), std::string::npos)
            << terminal.printed;
        EXPECT_TRUE(terminal.printed.ends_with("\nEnter description of problem:\n" + std::string(c.after)))
            << terminal.printed;
    }
    EXPECT_TRUE(drive.Read("QV.ERR").ends_with("\r\nDESC:it stopped\r\n"));
}

TEST_F(FatalError, RunningOutOfMemoryIsReportedToo) {
    if (!test::kAddressSpaceCanRunOut) GTEST_SKIP() << "memory cannot run out under the address sanitizer";
    test::ScriptedTerminal terminal({80, 25});
    InitVideo();
    EXPECT_EXIT(
        {
            InitRunErrorHandler();
            RunOutOfMemory();
        },
        testing::ExitedWithCode(kOutOfMemoryExitCode), "");
    EXPECT_NE(drive.Read("QV.ERR").find("\r\nERR :CB\r\n"), std::string::npos);
}

TEST_F(FatalError, BeforeTheScreenIsUpALineAndATraceFromTheStopArePrinted) {
    // The process's own terminal, whose output the death test reads on the error stream.
    const auto printed = [] {
        dup2(STDERR_FILENO, STDOUT_FILENO);
        StopForABadResource();
    };
    EXPECT_EXIT(printed(), testing::ExitedWithCode(kBadResourceExitCode),
                "^\nRuntime error 219 at\n[0-9A-F]{4}:[0-9A-F]{4}\n");
    EXPECT_FALSE(drive.Exists("QV.ERR"));
}

TEST_F(FatalError, TheReportNamesTheCodeThatStoppedTheProgram) {
    struct Case {
        void (*stop)();
        int exitCode;
    };
    for (const Case& stopped : {Case{StopForABadResource, kBadResourceExitCode}, Case{GiveUp, kAbortedExitCode}}) {
        test::ScriptedTerminal terminal({80, 25});
        InitVideo();
        EXPECT_EXIT(
            {
                InitRunErrorHandler();
                stopped.stop();
            },
            testing::ExitedWithCode(stopped.exitCode), "");

        const std::string log = drive.Read("QV.ERR");
        const std::size_t at = log.rfind("\r\nADDR:");
        ASSERT_NE(at, log.npos) << log;
        const auto address = static_cast<host::CodeAddress>(std::stoul(log.substr(at + 7, 8), nullptr, 16));
        const host::CodeAddress caller = host::CodeAddressOf(reinterpret_cast<const void*>(stopped.stop));
        EXPECT_GT(address, caller) << stopped.exitCode;
        EXPECT_LT(address, caller + kLongestCall) << stopped.exitCode;
        EXPECT_NE(log.find("STCK:\r\n"), log.npos);
    }
}

}  // namespace
}  // namespace core
