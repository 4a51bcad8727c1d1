/*
 * Cuts files into numbered volumes, joins them again and compares the result with the source, on a
 * temporary drive. A scripted user gives the answers that SplitFile and JoinVolumes ask for and
 * keeps the questions and failures for the test to look at. Some tests make file calls or free
 * space fail through FaultyDrive, or kill a job in the middle, and then list the directory to see
 * what is left. Answers and records stay in the user between the calls of one test, so a test that
 * runs several cases clears what it counts.
 */
#include "fileops/split/split_join.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <functional>

#include "core/files/file_utils.h"
#include "core/files/files.h"
#include "fileops/split/volume_header.h"
#include "host/files/native/unfinished_writes.h"
#include "tests/support/host/faulty_drive.h"
#include "tests/support/host/interrupted_write.h"
#include "tests/support/host/outside_program.h"
#include "tests/support/host/temp_drive.h"

namespace fileops {
namespace {

using Names = std::vector<std::string>;
using Kind = SplitFailure::Kind;
using OldVolume = SplitObserver::OldVolume;

// Answers come from fields that a test sets beforehand. Left as it is, it agrees to nothing: no
// replacing, no erasing, no next disk, no room made and no directory named.
class ScriptedSplitUser final : public SplitObserver {
public:
    bool replace = false;
    std::vector<std::string> directories;  // answers to where the next volume is
    Names replaceQuestions;
    OldVolume oldVolume = OldVolume::Keep;
    Names oldVolumeQuestions;
    std::vector<SplitFailure> failures;
    std::function<bool()> makeRoom;
    int roomQuestions = 0;

    std::function<void(std::string_view volume)> progress;  // what a kill at this moment would leave

    bool PollSplitCancel() override { return false; }
    void ShowSplitProgress(std::string_view volume, std::int64_t, std::int64_t, std::int64_t) override {
        if (progress) progress(volume);
    }
    bool AskReplace(std::string_view path) override {
        replaceQuestions.emplace_back(path);
        return replace;
    }
    OldVolume AskEraseOldVolume(std::string_view path) override {
        oldVolumeQuestions.emplace_back(path);
        return oldVolume;
    }
    bool AskNextDisk(int) override { return false; }
    bool AskForRoom() override {
        ++roomQuestions;
        return makeRoom && makeRoom();
    }
    std::optional<std::string> AskVolumeDirectory(int, std::string_view) override {
        // Each answer serves once, the first one first. An empty list stands for a user who gives
        // up, so that a join cannot go on asking for ever.
        if (directories.empty()) return std::nullopt;
        std::string dir = directories.front();
        directories.erase(directories.begin());
        return dir;
    }
    void Report(const SplitFailure& failure) override { failures.push_back(failure); }
};

class SplitJoin : public testing::Test {
protected:
    std::string Shell(std::string_view command) { return test::RunShell(command, drive.HostPath()); }
    // ReadVolumeHeader sets offset to where the data begins, so the rest of the file is data. A
    // volume without a readable header gives -1, which no expected size equals; the volume itself
    // must exist.
    std::int64_t DataSize(std::string_view volume) {
        auto file = core::OpenFile(volume, host::OpenMode::Read);
        std::int64_t offset = 0;
        const auto header = ReadVolumeHeader(**file, offset);
        return header ? (*file)->Info()->size - offset : -1;
    }

    test::TempDrive drive;
    ScriptedSplitUser user;
};

TEST_F(SplitJoin, ACountCutsEqualPartsAndJoiningRestoresNameAndTime) {
    for (const int version : {1, 2}) {
        SCOPED_TRACE(version);
        Shell("rm -rf v out && mkdir v out && printf 0123456789 > data.text && touch -d '2001-02-03' data.text");
        ASSERT_TRUE(SplitFile(
            {.source = "C:\\data.text", .target = "C:\\v\\data", .dataPerVolume = 4, .headerVersion = version}, user));
        // The limit counts data without the header: ten bytes at four each make 4, 4 and 2.
        EXPECT_EQ(drive.Names("v"), (Names{"data.d01", "data.d02", "data.d03"}));
        EXPECT_EQ(DataSize("C:\\v\\data.d01"), 4);
        EXPECT_EQ(DataSize("C:\\v\\data.d03"), 2);
        ASSERT_TRUE(
            JoinVolumes({.firstVolume = "C:\\v\\data.d01", .target = "C:\\out\\data.text", .verify = true}, user))
            << (user.failures.empty() ? -1 : static_cast<int>(user.failures[0].kind)) << " "
            << (user.failures.empty() ? "" : user.failures[0].path);
        // cmp prints nothing for equal files, so the left side is the time alone; if they differ,
        // && stops before stat and the strings no longer match.
        EXPECT_EQ(Shell("cmp data.text out/data.text && stat -c %Y out/data.text"), Shell("stat -c %Y data.text"));
        std::int64_t offset = 0;
        auto first = core::OpenFile("C:\\v\\data.d01", host::OpenMode::Read);
        // Version 1 keeps three characters of the extension, version 2 the whole of it.
        EXPECT_EQ(ReadVolumeHeader(**first, offset)->extension, version == 1 ? "tex" : "text");
    }
    EXPECT_TRUE(user.failures.empty());
}

TEST_F(SplitJoin, AnOldVolumeIsReplacedOnlyWhenTheUserAgrees) {
    drive.Write("a.txt", "first file");
    drive.Write("a.doc", "second one");
    ASSERT_TRUE(SplitFile({.source = "C:\\a.txt", .target = "C:\\a", .dataPerVolume = 100}, user));
    // Both sources are ten bytes long and lead to the same a.d01; the refusal has to fail this
    // split and leave the volume of the first one whole.
    EXPECT_FALSE(SplitFile({.source = "C:\\a.doc", .target = "C:\\a", .dataPerVolume = 100}, user));
    EXPECT_EQ(user.replaceQuestions, Names{"C:\\a.d01"});
    ASSERT_TRUE(JoinVolumes({.firstVolume = "C:\\a.d01", .target = "C:\\b.txt"}, user));
    EXPECT_EQ(drive.Read("b.txt"), "first file");
}

// It was erased as soon as the user agreed, so that a kill in the middle lost it with the new one unmade.
TEST_F(SplitJoin, AnOldVolumeOfAFixedSizeStaysWholeUntilTheNewOneIs) {
    drive.Write("a.txt", std::string(3 << 20, 'n'));
    drive.Write("a.d01", "old volume");
    user.replace = true;
    int seen = 0;
    user.progress = [&](std::string_view) {
        if (drive.Exists("a.d01") && drive.Read("a.d01") == "old volume") ++seen;
    };
    ASSERT_TRUE(SplitFile({.source = "C:\\a.txt", .target = "C:\\a", .dataPerVolume = 4 << 20}, user));
    // Shows that progress was called at least once while the old volume still stood. The 3 MiB fit
    // into one volume of 4 MiB, and its size, checked next, shows that the old one was replaced
    // afterwards.
    EXPECT_GT(seen, 0);
    EXPECT_EQ(DataSize("C:\\a.d01"), 3 << 20);
    EXPECT_EQ(user.replaceQuestions, Names{"C:\\a.d01"});
}

TEST_F(SplitJoin, AnOldVolumeWhereAWholeDiskIsFilledMayBeErasedFirst) {
    struct Case {
        OldVolume answer;
        bool done;
        Names left;
    };
    // Only a.d07 belongs to the target a, and the question is about it alone: Erase removes it and
    // Keep leaves it, and either way a.d01 is made, while Stop makes nothing. ab.d02 has another
    // base name and stays in each case.
    const std::vector<Case> cases{{OldVolume::Erase, true, {"a.d01", "a.txt", "ab.d02"}},
                                  {OldVolume::Keep, true, {"a.d01", "a.d07", "a.txt", "ab.d02"}},
                                  {OldVolume::Stop, false, {"a.d07", "a.txt", "ab.d02"}}};
    for (const Case& c : cases) {
        Shell("rm -f a.d* ab.d*");
        drive.Write("a.txt", "data");
        drive.Write("a.d07", "old");
        drive.Write("ab.d02", "other");
        user.oldVolume = c.answer;
        user.oldVolumeQuestions.clear();
        EXPECT_EQ(SplitFile({.source = "C:\\a.txt", .target = "C:\\a"}, user), c.done);
        EXPECT_EQ(user.oldVolumeQuestions, Names{"C:\\a.d07"});
        EXPECT_EQ(drive.Names(""), c.left);
    }
}

TEST_F(SplitJoin, ADiskWithoutRoomForAVolumesStartIsAskedForUntilThereIsRoom) {
    drive.Write("a.txt", "data");
    test::FaultyDrive faults;
    struct Case {
        std::int64_t free;
        bool madeRoom;
        int questions;
        bool done;
    };
    // 512 free bytes are just enough and nobody is asked. With 511 the user is asked once and
    // refuses, which ends the split. With 0 the first yes changes nothing, so the question comes
    // again, and the second one frees 512.
    for (const Case c : {Case{512, false, 0, true}, Case{511, false, 1, false}, Case{0, true, 2, true}}) {
        Shell("rm -f a.d*");
        faults.SetFreeSpace(c.free);
        user.roomQuestions = 0;
        // The count lives inside the lambda and starts at nought in each case, as the function is
        // made anew; mutable lets it grow from call to call.
        user.makeRoom = [&, asked = 0]() mutable {
            if (++asked == 2) faults.SetFreeSpace(512);
            return c.madeRoom;
        };
        EXPECT_EQ(SplitFile({.source = "C:\\a.txt", .target = "C:\\a"}, user), c.done) << c.free;
        EXPECT_EQ(user.roomQuestions, c.questions) << c.free;
        EXPECT_EQ(drive.Exists("a.d01"), c.done) << c.free;
    }
    EXPECT_TRUE(user.failures.empty());
}

TEST_F(SplitJoin, SplitsThatCannotBeJoinedAgainAreRefused) {
    drive.Write("many", std::string(256, 'x'));
    EXPECT_FALSE(SplitFile({.source = "C:\\many", .target = "C:\\many", .dataPerVolume = 1}, user));
    Shell("truncate -s 4G huge");
    // 4G is 2 to the power of 32, one more than an unsigned 32-bit number holds. At 1 GiB each it
    // would take only four volumes, so the size is refused here and not their number.
    EXPECT_FALSE(SplitFile({.source = "C:\\huge", .target = "C:\\huge", .dataPerVolume = 1 << 30}, user));
    ASSERT_EQ(user.failures.size(), 2u);
    EXPECT_EQ(user.failures[0].kind, Kind::TooManyVolumes);
    EXPECT_EQ(user.failures[1].kind, Kind::TooLargeForHeader);
    EXPECT_EQ(drive.Names(), (Names{"huge", "many"}));
}

TEST_F(SplitJoin, OnlyVolumesOfTheSameFileAreJoinedAndAnOldTargetStaysUntilTheEnd) {
    drive.Write("one.txt", "aaaabbbb");
    drive.Write("two.txt", "ccccddddee");  // the header tells files apart by size and extension
    ASSERT_TRUE(SplitFile({.source = "C:\\one.txt", .target = "C:\\one", .dataPerVolume = 4}, user));
    ASSERT_TRUE(SplitFile({.source = "C:\\two.txt", .target = "C:\\o\\one", .dataPerVolume = 4}, user));
    // The second volume of two.txt now stands under the name one.d02, and the right one waits in
    // p. Both files have the extension txt, so the totals, 8 and 10 bytes, give it away.
    Shell("mkdir p && mv one.d02 p/ && mv o/one.d02 one.d02");
    drive.Write("joined.txt", "old contents");
    drive.SetMode("joined.txt", 0640);
    user.replace = true;
    {
        // What the failed join wrote stays behind, as after a crash, and must not stand in the next one's way.
        test::FaultyDrive faults;
        faults.FailAll(test::FileOp::Erase);
        EXPECT_FALSE(JoinVolumes({.firstVolume = "C:\\one.d01", .target = "C:\\joined.txt"}, user));
    }
    EXPECT_EQ(drive.Read("joined.txt"), "old contents");
    ASSERT_FALSE(user.failures.empty());
    EXPECT_EQ(user.failures[0].kind, Kind::ForeignVolume);

    // Asked where the right volume is, the user can now name p; in the join above there was no
    // answer to give.
    user.directories = {"C:\\p"};
    EXPECT_TRUE(JoinVolumes({.firstVolume = "C:\\one.d01", .target = "C:\\joined.txt"}, user));
    EXPECT_EQ(drive.Read("joined.txt"), "aaaabbbb");
    EXPECT_EQ(drive.Mode("joined.txt"), 0640u);  // the old file's, not that of the file it was written in
}

// A kill in the middle once left half a volume, or half of a new joined file, under its real name.
TEST_F(SplitJoin, WhatIsBeingWrittenHasNoRealNameUntilItIsWhole) {
    drive.Write("data.bin", std::string(3 << 20, 'x'));
    drive.MakeDirectory("out");
    Names seenVolumes;
    user.progress = [&](std::string_view volume) {
        seenVolumes.emplace_back(volume);
        // A volume is reported by its final name while it is still written under another, so
        // nothing may exist by that name yet.
        EXPECT_FALSE(core::FileExists(volume)) << volume;
        EXPECT_FALSE(drive.Exists("out/joined.bin"));
    };
    ASSERT_TRUE(SplitFile({.source = "C:\\data.bin", .target = "C:\\out\\data", .dataPerVolume = 2 << 20}, user));
    EXPECT_FALSE(seenVolumes.empty());
    EXPECT_EQ(drive.Names("out"), (Names{"data.d01", "data.d02"}));
    // The volumes take the source's mode without its execute bits.
    EXPECT_EQ(drive.Mode("out/data.d01"), drive.Mode("data.bin") & 0666u);

    // A join reads volumes that do exist, so from here on only the target has to be absent.
    user.progress = [&](std::string_view) { EXPECT_FALSE(drive.Exists("out/joined.bin")); };
    ASSERT_TRUE(JoinVolumes({.firstVolume = "C:\\out\\data.d01", .target = "C:\\out\\joined.bin"}, user));
    EXPECT_EQ(drive.Read("out/joined.bin"), drive.Read("data.bin"));
    EXPECT_EQ(drive.Names("out"), (Names{"data.d01", "data.d02", "joined.bin"}));
    EXPECT_TRUE(user.failures.empty());
}

TEST_F(SplitJoin, WhatAKilledSplitOrJoinLeftGoesAtTheNextStart) {
    // Set before the first write, so that FinishUnfinishedWrites can find what a killed job left.
    // The setting belongs to the whole process and is emptied again at the end.
    host::KeepUnfinishedWritesIn(drive.HostPath(".notes"));
    drive.Write("data.bin", std::string(3 << 20, 'x'));
    drive.MakeDirectory("out");
    ASSERT_TRUE(SplitFile({.source = "C:\\data.bin", .target = "C:\\out\\data", .dataPerVolume = 2 << 20}, user));
    const Names volumes = drive.Names("out");
    // Killed while a scratch file is being written, as a crash would leave it.
    user.progress = [this](std::string_view) {
        const Names names = drive.Names("out");
        // SIGKILL cannot be caught, so no destructor gets to remove the scratch file.
        if (std::ranges::any_of(names, [](const std::string& name) { return name.starts_with(".korvalith-"); }))
            raise(SIGKILL);
    };
    const std::pair<const char*, std::function<void()>> jobs[] = {
        {"split", [this] { (void)SplitFile({.source = "C:\\data.bin", .target = "C:\\out\\more"}, user); }},
        {"join", [this] { (void)JoinVolumes({.firstVolume = "C:\\out\\data.d01", .target = "C:\\out\\j"}, user); }},
    };
    for (const auto& [job, run] : jobs) {
        // The job needs a process of its own, as the test goes on after the kill. The condition
        // given here never holds, so the kill comes from progress.
        test::RunAndKill(run, [] { return false; });
        // Without this, a job that wrote nothing would pass the check after the clean-up as well.
        EXPECT_GT(drive.Names("out").size(), volumes.size()) << job << " was not caught midway";
        (void)host::FinishUnfinishedWrites();
        EXPECT_EQ(drive.Names("out"), volumes) << job;
    }
    host::KeepUnfinishedWritesIn({});
}

TEST_F(SplitJoin, AStoredExtensionThatLeavesTheDirectoryIsRefused) {
    for (const std::string_view extension : {"\\..\\..\\x", "a/b", "c:d", "..", "x\ny"}) {
        // The size is right, one byte for the "z", so that only the extension can be at fault. The
        // file is written anew in each round, and the join below meets the last one, with the line
        // break.
        const auto header = EncodeVolumeHeader({.totalSize = 1, .extension = std::string(extension)});
        drive.Write("evil.d01", std::string(header.begin(), header.end()) + "z");
        EXPECT_FALSE(IsSafeExtension(extension));
    }
    EXPECT_TRUE(IsSafeExtension("tar.gz"));
    EXPECT_FALSE(JoinVolumes({.firstVolume = "C:\\evil.d01", .target = "C:\\evil.x"}, user));
    EXPECT_EQ(user.failures.back().kind, Kind::BadExtension);
    EXPECT_EQ(drive.Names(), Names{"evil.d01"});
}

TEST_F(SplitJoin, ASourceThatEndsEarlyIsAReadError) {
    drive.Write("f", std::string(1000, 'f'));
    test::FaultyDrive faults;
    faults.FailAll(test::FileOp::Read, host::DosError::ReadFault);
    EXPECT_FALSE(SplitFile({.source = "C:\\f", .target = "C:\\f", .dataPerVolume = 600}, user));
    EXPECT_EQ(user.failures.at(0).kind, Kind::CannotRead);
    EXPECT_EQ(drive.Names(), Names{"f"});
}

TEST_F(SplitJoin, ASourceThatShrinksOrAVolumeThatTakesNothingStopsTheSplit) {
    struct Case {
        std::string_view what;
        test::FileOp op;
        host::DosError error;
        Kind failure;
        Names left;  // the volumes that were whole stay; the one that could not be goes
    };
    for (const Case& c :
         {Case{"shrinks", test::FileOp::Read, host::DosError::None, Kind::CannotRead, {"f", "f.d01"}},
          Case{"takes nothing", test::FileOp::Write, host::DosError::WriteFault, Kind::CannotWrite, {"f"}}}) {
        SCOPED_TRACE(c.what);
        Shell("rm -f f*");
        drive.Write("f", std::string(3000, 'f'));
        user.failures.clear();
        test::FaultyDrive faults;
        std::size_t calls = 0;
        // Calls of another kind pass uncounted, since || stops before ++calls. At the second read
        // the source is cut to 700 bytes: the first volume has its 600, and of the next 600 only
        // 100 are there. That read reports no error, so the shortage has to be noticed by the
        // count of bytes. The second write still belongs to the first volume, which is why no
        // volume is left in that case.
        faults.SetRule([&](const test::FileCall& call) {
            if (call.op != c.op || ++calls != 2) return host::DosError::None;
            if (c.op == test::FileOp::Read) Shell("truncate -s 700 f");
            return c.error;
        });
        EXPECT_FALSE(SplitFile({.source = "C:\\f", .target = "C:\\f", .dataPerVolume = 600}, user));
        ASSERT_FALSE(user.failures.empty());
        EXPECT_EQ(user.failures.back().kind, c.failure);
        EXPECT_EQ(drive.Names(), c.left);
    }
}

TEST(VolumeNames, RecogniseTwoOrThreeDigitsInEitherCase) {
    EXPECT_EQ(VolumeNumberOf(".d01"), 1);
    EXPECT_EQ(VolumeNumberOf(".D07"), 7);
    EXPECT_EQ(VolumeNumberOf(".d100"), 100);
    // Numbers start at 1, so 00 names no volume; further down, one digit is too few.
    EXPECT_EQ(VolumeNumberOf(".d00"), std::nullopt);
    EXPECT_EQ(VolumeNumberOf(".doc"), std::nullopt);
    EXPECT_EQ(VolumeNumberOf(".d5"), std::nullopt);
    EXPECT_EQ(VolumeName("C:\\x\\name", 3), "C:\\x\\name.d03");
}

}  // namespace
}  // namespace fileops
