#include "host/files/native/unfinished_writes.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <functional>

#include "host/files/native/directory_volume.h"
#include "tests/support/host/temp_drive.h"

namespace host {
namespace {

using Names = std::vector<std::string>;

constexpr std::size_t kLargeFile = 32 << 20;
constexpr int kAttempts = 5;

class UnfinishedWrites : public testing::Test {
protected:
    UnfinishedWrites() { KeepUnfinishedWritesIn(drive.HostPath(".notes")); }
    ~UnfinishedWrites() override { KeepUnfinishedWritesIn({}); }

    // Runs the writer in a process of its own, which dies as soon as `killNow` says so.
    static void RunAndKill(const std::function<void()>& writer, const std::function<bool()>& killNow) {
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            writer();
            _exit(0);
        }
        int status = 0;
        while (waitpid(child, &status, WNOHANG) == 0) {
            if (killNow()) kill(child, SIGKILL);
        }
    }

    Status Replace(std::string_view path, std::string_view contents) {
        const auto file = volume.Open(path, OpenMode::Replace);
        return file ? WriteAllAndClose(**file, contents) : file.Error();
    }

    // Whether the file begins with `first` and ends with `last`.
    bool Holds(std::string_view path, char first, char last) const {
        const int file = open(drive.HostPath(path).c_str(), O_RDONLY);
        char start = 0;
        char end = 0;
        const off_t size = lseek(file, 0, SEEK_END);
        const bool read = size > 0 && pread(file, &start, 1, 0) == 1 && pread(file, &end, 1, size - 1) == 1;
        close(file);
        return read && start == first && end == last;
    }

    // Kills a write in place of a hard-linked file between its first and its last byte.
    void KillWriteInPlaceMidway() {
        drive.Write("f", std::string(kLargeFile, 'o'));
        drive.MakeHardLink("twin", "f");
        for (int attempt = 0; attempt < kAttempts && !Holds("f", 'n', 'o'); ++attempt) {
            RunAndKill([this] { (void)Replace("f", std::string(kLargeFile, 'n')); },
                       [this] { return Holds("f", 'n', 'o'); });
            if (!Holds("f", 'n', 'o')) drive.Write("f", std::string(kLargeFile, 'o'));
        }
        ASSERT_TRUE(Holds("f", 'n', 'o')) << "the write was never caught midway";
    }

    test::TempDrive drive;
    DirectoryVolume volume{drive.HostPath()};
};

TEST_F(UnfinishedWrites, AKillMidwayThroughAWriteInPlaceIsUndoneAtTheNextStart) {
    KillWriteInPlaceMidway();
    const std::vector<LeftCopy> left = FinishUnfinishedWrites();

    ASSERT_EQ(left.size(), 1U);
    EXPECT_TRUE(left[0].putBack);
    EXPECT_EQ(left[0].target, drive.HostPath("f"));
    EXPECT_EQ(drive.Read("twin"), std::string(kLargeFile, 'o'));
    EXPECT_EQ(drive.Names(), (Names{".notes", "f", "twin"}));
    EXPECT_EQ(drive.Names(".notes"), Names{});
}

TEST_F(UnfinishedWrites, AFileChangedSinceKeepsItsContentsAndTheCopyStays) {
    KillWriteInPlaceMidway();
    drive.Write("f", "edited after the crash");
    const std::vector<LeftCopy> left = FinishUnfinishedWrites(drive.HostPath("other"));
    EXPECT_TRUE(left.empty()) << "another file's notes are not this one's";

    const std::vector<LeftCopy> kept = FinishUnfinishedWrites(drive.HostPath("f"));
    ASSERT_EQ(kept.size(), 1U);
    EXPECT_FALSE(kept[0].putBack);
    EXPECT_EQ(drive.Read("f"), "edited after the crash");
    ASSERT_TRUE(kept[0].copy.starts_with(drive.HostPath() + '/'));
    EXPECT_EQ(drive.Read(kept[0].copy.substr(drive.HostPath().size() + 1)), std::string(kLargeFile, 'o'));
    EXPECT_EQ(drive.Names(".notes"), Names{});
}

TEST_F(UnfinishedWrites, ScratchOfAKilledWriterGoesButNotWhatTookItsName) {
    drive.Write("edited", "old");
    RunAndKill(
        [this] {
            for (std::string_view path : {"edited", "new"}) {
                auto file = volume.Open(path, OpenMode::Replace);
                if (!file || !(*file)->WriteAt(0, std::vector<std::uint8_t>(4, 'n'))) _exit(1);
                file->release();
            }
            raise(SIGKILL);
        },
        [] { return false; });
    Names scratch;
    for (const std::string& name : drive.Names()) {
        if (name.starts_with(".qv-")) scratch.push_back(name);
    }
    ASSERT_EQ(scratch.size(), 2U);
    // A name of the user's that merely looks like scratch is not the file that was noted.
    ASSERT_EQ(unlink(drive.HostPath(scratch[1]).c_str()), 0);
    drive.Write(scratch[1], "the user's");

    EXPECT_TRUE(FinishUnfinishedWrites().empty());
    EXPECT_EQ(drive.Names(), (Names{".notes", scratch[1], "edited"}));
    EXPECT_EQ(drive.Read("edited"), "old");
    EXPECT_EQ(drive.Names(".notes"), Names{});
}

TEST_F(UnfinishedWrites, AWriterThatStillRunsIsLeftAlone) {
    drive.Write("f", "old");
    drive.MakeHardLink("twin", "f");
    auto file = volume.Open("f", OpenMode::Replace);
    ASSERT_TRUE(file);
    ASSERT_TRUE((*file)->WriteAt(0, std::vector<std::uint8_t>(3, 'n')));
    EXPECT_TRUE(FinishUnfinishedWrites().empty());
    EXPECT_EQ(drive.Names(".notes").size(), 1U);

    ASSERT_TRUE((*file)->Close());
    EXPECT_EQ(drive.Read("twin"), "nnn");
    EXPECT_EQ(drive.Names(), (Names{".notes", "f", "twin"}));
    EXPECT_EQ(drive.Names(".notes"), Names{});
}

}  // namespace
}  // namespace host
