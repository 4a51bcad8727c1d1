/*
 * Kills processes partway through replacing a file and checks what FinishUnfinishedWrites makes of
 * the remains. The fixture keeps the notes in a directory on a temporary drive, so the child that
 * dies and the test process that survives it work from the same notes. Typically a child writes
 * through the volume or OpenWhole until it dies, then the parent calls FinishUnfinishedWrites and
 * compares contents, listings and the returned LeftCopy entries. Files with one name and files
 * with a hard link are both covered, since the latter are overwritten in place and may need their
 * old bytes put back.
 */
#include "host/files/native/unfinished_writes.h"

#include <gtest/gtest.h>
#include <sched.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <functional>
#include <utility>

#include "host/files/native/directory_volume.h"
#include "host/files/native/whole_file.h"
#include "tests/support/host/interrupted_write.h"
#include "tests/support/host/temp_drive.h"

namespace host {
namespace {

using Names = std::vector<std::string>;

// 32 << 20 is 33,554,432 bytes, large enough that another process has time to see a write half
// done.
constexpr std::size_t kLargeFile = 32 << 20;
constexpr int kAttempts = 5;

class UnfinishedWrites : public testing::Test {
protected:
    // Members are built before this body and destroyed after the destructor's, so the setting
    // names the drive's directory only while drive exists.
    UnfinishedWrites() { KeepUnfinishedWritesIn(drive.HostPath(".notes")); }
    ~UnfinishedWrites() override { KeepUnfinishedWritesIn({}); }

    Status Replace(std::string_view path, std::string_view contents) {
        const auto file = volume.Open(path, OpenMode::Replace);
        return file ? WriteAllAndClose(**file, contents) : file.Error();
    }

    // Leaves "f" and its hard link "f.twin" with the new contents up to some point and the old ones after it.
    void KillWriteInPlaceMidway() {
        ASSERT_TRUE(test::KillWriteInPlaceMidway(drive.HostPath(), "f", kLargeFile)) << "never caught midway";
    }

    // The size of the largest scratch file of the kind, or -1 when there is none.
    std::int64_t Scratch(std::string_view suffix) const {
        // -1 keeps "no such file" apart from an empty one: a scratch file of 0 bytes already
        // satisfies the ">= 0" checks.
        std::int64_t largest = -1;
        for (const std::string& name : drive.Names()) {
            // The writer may remove or rename a file between the listing and this call. The error
            // code turns that into a skipped entry instead of an exception.
            std::error_code failed;
            const auto size = std::filesystem::file_size(drive.HostPath(name), failed);
            if (name.starts_with(".qv-") && name.ends_with(suffix) && !failed)
                largest = std::max(largest, static_cast<std::int64_t>(size));
        }
        return largest;
    }

    // Must stay ahead of volume, whose initialiser calls drive.HostPath().
    test::TempDrive drive;
    DirectoryVolume volume{drive.HostPath()};
};

TEST_F(UnfinishedWrites, AKillAtAnyMomentLeavesTheOldContentsOrTheNewWhole) {
    constexpr std::size_t kSize = kLargeFile / 4;
    const std::string old(kSize, 'o');
    const std::string written(kSize, 'n');
    constexpr std::int64_t kHalf = kSize / 2;
    // Each predicate is polled from outside the writer. Whether its moment was really hit is not
    // checked, so the expectations below have to hold for a write that got further as well.
    const std::pair<const char*, std::function<bool()>> moments[] = {
        {"scratch made", [&] { return Scratch(".new") >= 0; }},
        {"scratch half written", [&] { return Scratch(".new") >= kHalf; }},
        {"copy made", [&] { return Scratch(".old") >= 0; }},
        {"copy half written", [&] { return Scratch(".old") >= kHalf; }},
        {"overwriting", [&] { return test::Holds(drive.HostPath("f"), 'n', 'o'); }},
        {"never", [] { return false; }},
    };
    for (const bool inPlace : {false, true}) {
        for (const auto& [moment, reached] : moments) {
            drive.Write("f", old);
            // Drops the twin of the previous round, so that f has a single name again before a
            // link is made. In the first round there is nothing to remove, hence the ignored
            // result.
            unlink(drive.HostPath("f.twin").c_str());
            if (inPlace) drive.MakeHardLink("f.twin", "f");
            test::RunAndKill([&] { (void)Replace("f", written); }, reached);
            FinishUnfinishedWrites();

            const std::string now = drive.Read("f");
            // Compared inside EXPECT_TRUE because EXPECT_EQ would print both 8 MiB strings on
            // failure.
            EXPECT_TRUE(now == old || now == written) << moment << (inPlace ? ", in place" : "");
            EXPECT_EQ(drive.Names(), (inPlace ? Names{".notes", "f", "f.twin"} : Names{".notes", "f"})) << moment;
            EXPECT_EQ(drive.Names(".notes"), Names{}) << moment;
        }
    }
}

TEST_F(UnfinishedWrites, AKillMidwayThroughAWriteInPlaceIsUndoneAtTheNextStart) {
    // A name that is an option, a line break, an escape sequence and no UTF-8 at all.
    const std::string hostile = "-f\n\x1B[2J\xFF$(id)";
    ASSERT_TRUE(test::KillWriteInPlaceMidway(drive.HostPath(), hostile, kLargeFile)) << "never caught midway";
    const std::vector<LeftCopy> left = FinishUnfinishedWrites();

    ASSERT_EQ(left.size(), 1U);
    // putBack tells an undone write from one whose old contents were merely kept as a copy.
    EXPECT_TRUE(left[0].putBack);
    EXPECT_EQ(left[0].target, drive.HostPath(hostile));
    EXPECT_TRUE(drive.Read(hostile + ".twin") == std::string(kLargeFile, 'o')) << "not the old contents";
    // The listing is compared in byte order: '-' (0x2D) sorts before '.' (0x2E), so the hostile
    // names precede ".notes" here, while "f" follows it elsewhere.
    EXPECT_EQ(drive.Names(), (Names{hostile, hostile + ".twin", ".notes"}));
    EXPECT_EQ(drive.Names(".notes"), Names{});
}

TEST_F(UnfinishedWrites, AKillWhileTheOldContentsGoBackIsFinishedByTheStartAfter) {
    // Old bytes, then new ones, then old ones again.
    const auto cutShort = [this] {
        const std::string now = drive.Read("f");
        return now.starts_with('o') && now.find('n') != std::string::npos;
    };
    // The kill can miss its window, so the whole sequence is repeated. After the fifth miss
    // ++attempts gives 5, which is not below kAttempts, and the loop ends.
    int attempts = 0;
    do {
        ASSERT_TRUE(test::KillWriteInPlaceMidway(drive.HostPath(), "f", kLargeFile, kLargeFile / 2));
        test::RunAndKill([] { (void)FinishUnfinishedWrites(); },
                         [this] { return test::Holds(drive.HostPath("f"), 'o', 'o'); });
    } while (!cutShort() && ++attempts < kAttempts);
    ASSERT_TRUE(cutShort()) << "the putting back was never caught midway";

    // The half-restored file matches neither the old contents nor what the first kill left, yet it
    // must still count as the program's own work and not as a later edit.
    const std::vector<LeftCopy> left = FinishUnfinishedWrites();
    ASSERT_EQ(left.size(), 1U);
    EXPECT_TRUE(left[0].putBack);
    EXPECT_TRUE(drive.Read("f.twin") == std::string(kLargeFile, 'o')) << "not the old contents";
    EXPECT_EQ(drive.Names(), (Names{".notes", "f", "f.twin"}));
    EXPECT_EQ(drive.Names(".notes"), Names{});
}

TEST_F(UnfinishedWrites, AFileChangedSinceKeepsItsContentsAndTheCopyStays) {
    KillWriteInPlaceMidway();
    drive.Write("f", "edited after the crash");
    drive.Write("other", "old");
    EXPECT_TRUE(FinishUnfinishedWrites(drive.HostPath("other")).empty()) << "another file's notes are not this one's";

    // The file is found by any name that leads to it.
    drive.MakeLink("f.link", "f.twin");
    const std::vector<LeftCopy> kept = FinishUnfinishedWrites(drive.HostPath("f.link"));
    // Also shows that the call for "other" left the notes on f in place.
    ASSERT_EQ(kept.size(), 1U);
    EXPECT_FALSE(kept[0].putBack);
    EXPECT_EQ(drive.Read("f"), "edited after the crash");
    // Guards the substr below, which cuts the drive's path and one slash: with a drive at
    // "/tmp/x", "/tmp/x/c" becomes "c".
    ASSERT_TRUE(kept[0].copy.starts_with(drive.HostPath() + '/'));
    EXPECT_TRUE(drive.Read(kept[0].copy.substr(drive.HostPath().size() + 1)) == std::string(kLargeFile, 'o'))
        << "not the old contents";
    EXPECT_EQ(drive.Names(".notes"), Names{});
}

TEST_F(UnfinishedWrites, NotesThatOthersMayChangeAreNotBelieved) {
    KillWriteInPlaceMidway();
    drive.SetMode(".notes", 0777);
    // With the directory writable by everyone, nothing is reported and f stays half new, half old.
    // The notes must survive the refusal, as the same call succeeds once the mode is 0700.
    EXPECT_TRUE(FinishUnfinishedWrites().empty());
    EXPECT_TRUE(test::Holds(drive.HostPath("f"), 'n', 'o'));

    drive.SetMode(".notes", 0700);
    ASSERT_EQ(FinishUnfinishedWrites().size(), 1U);
    EXPECT_TRUE(test::Holds(drive.HostPath("f"), 'o', 'o'));
}

TEST_F(UnfinishedWrites, ScratchOfAKilledWriterGoesButNotWhatTookItsName) {
    drive.Write("edited", "old");
    test::RunAndKill(
        [this] {
            for (std::string_view path : {"edited", "new"}) {
                auto file = volume.Open(path, OpenMode::Replace);
                if (!file || !(*file)->WriteAt(0, std::vector<std::uint8_t>(4, 'n'))) _exit(1);
                // Gives up ownership so that no destructor tidies up at the end of the iteration.
                // The file is still open and unfinished when SIGKILL arrives.
                file->release();
            }
            raise(SIGKILL);
        },
        [] { return false; });
    Names scratch;
    for (const std::string& name : drive.Names()) {
        if (name.starts_with(".qv-")) scratch.push_back(name);
    }
    // One for the existing "edited" and one for "new", which has no file yet.
    ASSERT_EQ(scratch.size(), 2U);
    // A name of the user's that merely looks like scratch is not the file that was noted.
    ASSERT_EQ(unlink(drive.HostPath(scratch[1]).c_str()), 0);
    drive.Write(scratch[1], "the user's");

    // Empty although a scratch file is removed: the result lists old contents put back or kept,
    // not discarded scratch.
    EXPECT_TRUE(FinishUnfinishedWrites().empty());
    EXPECT_EQ(drive.Names(), (Names{".notes", scratch[1], "edited"}));
    EXPECT_EQ(drive.Read("edited"), "old");
    EXPECT_EQ(drive.Names(".notes"), Names{});
}

// Where a new file cannot be without a name, it is written under a hidden one, which a kill must not leave behind.
TEST_F(UnfinishedWrites, TheHiddenNewFileOfAKilledCopyGoesAtTheNextStart) {
    test::RunAndKill(
        [this] {
            auto file = OpenWhole(drive.HostPath("copy"), WholeFileWay::Hidden);
            if (!file || !(*file)->WriteAt(0, std::vector<std::uint8_t>(4, 'n'))) _exit(1);
            file->release();
            raise(SIGKILL);
        },
        [] { return false; });
    // Takes everything except ".notes", so a "copy" that appeared before Close would be counted
    // too.
    const auto scratch = [this] {
        Names found;
        for (const std::string& name : drive.Names()) {
            if (name != ".notes") found.push_back(name);
        }
        return found;
    };
    ASSERT_EQ(scratch().size(), 1U);
    EXPECT_TRUE(scratch()[0].starts_with(".qv-") && scratch()[0].ends_with(".new")) << scratch()[0];

    EXPECT_TRUE(FinishUnfinishedWrites().empty());
    EXPECT_EQ(scratch(), Names{});
}

TEST_F(UnfinishedWrites, AHiddenNewFileOfAKilledWriterGoesButAFinishedOneStays) {
    test::RunAndKill(
        [this] {
            for (std::string_view name : {"done", "killed"}) {
                auto file = OpenWhole(drive.HostPath(name), WholeFileWay::Hidden);
                if (!file || !(*file)->WriteAt(0, std::vector<std::uint8_t>(4, 'n'))) _exit(1);
                // Close gives the file its real name, so only "killed" still has a hidden one when
                // the process dies.
                if (name == "done" && !(*file)->Close()) _exit(1);
                if (name == "killed") file->release();
            }
            raise(SIGKILL);
        },
        [] { return false; });
    ASSERT_EQ(std::ranges::count_if(drive.Names(), [](const std::string& name) { return name.starts_with(".qv-"); }),
              1);

    EXPECT_TRUE(FinishUnfinishedWrites().empty());
    EXPECT_EQ(drive.Names(), (Names{".notes", "done"}));
    EXPECT_EQ(drive.Read("done"), "nnnn");
    EXPECT_EQ(drive.Names(".notes"), Names{});
}

TEST_F(UnfinishedWrites, AWriterThatStillRunsIsLeftAlone) {
    drive.Write("f", "old");
    drive.MakeHardLink("f.twin", "f");
    const auto scratchLeft = [this] {
        const Names names = drive.Names();
        return std::ranges::any_of(names, [](const std::string& name) { return name.starts_with(".qv-"); });
    };
    // Another process, which waits with its replacement open until it is told to go on.
    int go[2];
    ASSERT_EQ(pipe(go), 0);
    const pid_t writer = fork();
    ASSERT_GE(writer, 0);
    // The child leaves through _exit on every path, so it never returns into the test framework or
    // runs the fixture's destructor.
    if (writer == 0) {
        auto file = volume.Open("f", OpenMode::Replace);
        if (!file || !(*file)->WriteAt(0, std::vector<std::uint8_t>(3, 'n'))) _exit(1);
        char byte = 0;
        // Blocks until the parent sends a byte, which holds the replacement open while the parent
        // looks for unfinished writes.
        if (read(go[0], &byte, 1) != 1) _exit(1);
        _exit((*file)->Close() ? 0 : 1);
    }
    while (!scratchLeft()) sched_yield();
    // EXPECT and not ASSERT, since returning here would leave the child waiting for its byte and
    // never reaped.
    EXPECT_TRUE(FinishUnfinishedWrites().empty());
    EXPECT_TRUE(scratchLeft());

    ASSERT_EQ(write(go[1], "g", 1), 1);
    int status = 0;
    ASSERT_EQ(waitpid(writer, &status, 0), writer);
    // Zero means the child exited normally with code 0, so its Close succeeded even though the
    // parent had gone through the notes meanwhile.
    EXPECT_EQ(status, 0);
    close(go[0]);
    close(go[1]);
    // Read through the other name to show that the link still leads to the same file.
    EXPECT_EQ(drive.Read("f.twin"), "nnn");
    EXPECT_TRUE(FinishUnfinishedWrites().empty());
    EXPECT_EQ(drive.Names(), (Names{".notes", "f", "f.twin"}));
    EXPECT_EQ(drive.Names(".notes"), Names{});
}

}  // namespace
}  // namespace host
