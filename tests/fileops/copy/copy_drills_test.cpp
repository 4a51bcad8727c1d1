// Copies and moves under the faults that lose files: a kill at any moment, a full disk, and names that try to act.
// Targets are host directories and a FAT image that mkfs.fat made, judged by fsck.fat and mtools.

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <memory>
#include <string>

#include "fileops/copy/copy_job.h"
#include "host/files/image/fat_volume.h"
#include "host/files/native/unfinished_writes.h"
#include "tests/support/fileops/scripted_copy_user.h"
#include "tests/support/host/faulty_drive.h"
#include "tests/support/host/outside_program.h"
#include "tests/support/host/temp_drive.h"

namespace fileops {
namespace {

using test::FileOp;

constexpr std::size_t kFileSize = std::size_t{1} << 16;
constexpr std::int64_t kStep = 4096;

panels::TFileRecList Entries(std::initializer_list<std::string_view> paths) {
    panels::TFileRecList list;
    for (const std::string_view path : paths) list.Append(panels::NewFileRecByName(path));
    return list;
}

std::string Contents(char fill) {
    std::string contents(kFileSize, fill);
    for (std::size_t i = 0; i < contents.size(); i += 97) contents[i] = static_cast<char>(i);
    return contents;
}

class CopyDrills : public testing::Test {
protected:
    // A: is an image of mkfs.fat's, C: and D: are host directories.
    // With a file `f` that holds `old`, unless that is empty.
    void MakeImage(std::string_view kilobytes, std::string_view old = {}) {
        Judge("rm -f disk.img && mkfs.fat -C disk.img " + std::string(kilobytes) + " >/dev/null");
        if (!old.empty())
            Judge("printf '" + std::string(old) + "' > old && MTOOLS_SKIP_CHECK=1 mcopy -i disk.img old ::f");
        host::TheDrives().Mount('A', std::make_shared<host::FatVolume>(images.HostPath("disk.img")));
    }
    void UnmountImage() { host::TheDrives().Mount('A', nullptr); }

    std::string Judge(std::string_view command) { return test::RunShell(command, images.HostPath()); }
    std::string ImageFile(std::string_view name) {
        return Judge("MTOOLS_SKIP_CHECK=1 mcopy -n -i disk.img '::" + std::string(name) + "' - 2>/dev/null || true");
    }
    // Lower case, one a line.
    std::string ImageNames() {
        return Judge("MTOOLS_SKIP_CHECK=1 mdir -b -a -i disk.img :: 2>/dev/null | tr A-Z a-z || true");
    }
    bool ImageClean() {
        const std::string report = Judge("fsck.fat -n disk.img 2>&1; echo status=$?");
        EXPECT_NE(report.find("status=0"), std::string::npos) << report;
        return report.find("status=0") != std::string::npos;
    }

    // Where a job is killed: before the target's call of this kind with this number, counted from 0.
    struct KillPoint {
        FileOp op;
        std::size_t index;
    };

    // Runs the job in a child that kills itself with SIGKILL there; true when it died so.
    bool RunKilledAt(const CopyPlan& plan, const panels::TFileRecList& files, KillPoint at, bool acrossDevices) {
        const pid_t child = fork();
        if (child == 0) {
            test::FaultyDrive faults(std::string("C") + plan.targetDir.front());
            std::size_t calls = 0;
            faults.SetRule([&](const test::FileCall& call) {
                if (call.op == FileOp::Rename && acrossDevices) return host::DosError::OtherFileSystem;
                if (call.op == at.op && !call.path.starts_with("C:\\src") && calls++ == at.index) raise(SIGKILL);
                return host::DosError::None;
            });
            test::ScriptedCopyUser user;
            user.overwrite = {OverwriteAnswer::Choice::Overwrite};
            TCopyJob job(plan, user);
            (void)job.Run(files);
            _exit(0);
        }
        int status = 0;
        waitpid(child, &status, 0);
        return WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
    }

    test::TempDrive drive;
    test::TempDrive other{'D'};
    test::TempDrive images{'T'};
};

// Whenever the job dies, the source is whole, and the target is its old self or the whole new one: never a piece.
TEST_F(CopyDrills, AKillAtAnyMomentLeavesTheOldFileWholeAndTheNewOneAbsentOrWhole) {
    const std::string fresh = Contents('n');
    const std::string old = "the old target";
    struct Case {
        std::string_view what;
        char letter;
        bool move;
        bool existing;
    };
    const std::vector<Case> cases{
        {"copy to a directory", 'D', false, false},  {"move to another file system", 'D', true, false},
        {"copy over an old file", 'D', false, true}, {"copy to an image", 'A', false, false},
        {"move to an image", 'A', true, false},      {"copy over an old file on an image", 'A', false, true},
    };
    for (const Case& c : cases) {
        for (const KillPoint at :
             {KillPoint{FileOp::Write, 0}, KillPoint{FileOp::Write, 7}, KillPoint{FileOp::Close, 0}}) {
            SCOPED_TRACE(std::string(c.what) + ", call " + std::to_string(static_cast<int>(at.op)) + " " +
                         std::to_string(at.index));
            drive.Write("src/f", fresh);
            (void)test::RunShell("rm -rf * .[!.]*", other.HostPath());
            if (c.letter == 'A') MakeImage("1440", c.existing ? old : "");
            if (c.existing && c.letter == 'D') other.Write("f", old);

            CopyPlan plan{
                .targetDir = std::string(1, c.letter) + ":\\", .mode = CopyMode::Overwrite, .stepLimit = kStep};
            plan.flags.Set(CopyFlag::Move, c.move);
            EXPECT_TRUE(RunKilledAt(plan, Entries({"C:\\src\\f"}), at, c.move));

            EXPECT_TRUE(drive.Read("src/f") == fresh);
            if (c.letter == 'D') {
                EXPECT_EQ(other.Names(), c.existing ? std::vector<std::string>{"f"} : std::vector<std::string>{});
                if (c.existing) {
                    EXPECT_EQ(other.Read("f"), old);
                }
            } else {
                UnmountImage();
                ImageClean();
                EXPECT_EQ(ImageNames(), c.existing ? "::/f\n" : "") << ImageNames();
                if (c.existing) {
                    EXPECT_EQ(ImageFile("f"), old);
                }
            }
        }
    }
}

// Nor does a kill leave a hidden piece of an old file's successor that the next start does not take away. The rename
// is where a successor that had to be written under another name takes its place.
TEST_F(CopyDrills, AKillWhileAFileIsReplacedLeavesNothingHiddenAfterTheNextStart) {
    const std::string fresh = Contents('n');
    const std::string old = "the old target";
    host::KeepUnfinishedWritesIn(images.HostPath(".notes"));
    for (const char letter : {'D', 'A'}) {
        for (const KillPoint at : {KillPoint{FileOp::Close, 0}, KillPoint{FileOp::Rename, 0}}) {
            SCOPED_TRACE(std::string(1, letter) + ", call " + std::to_string(static_cast<int>(at.op)));
            drive.Write("src/f", fresh);
            (void)test::RunShell("rm -rf * .[!.]*", other.HostPath());
            if (letter == 'A') {
                MakeImage("1440", old);
            } else {
                other.Write("f", old);
            }
            // A job that never comes to such a call ends whole.
            (void)RunKilledAt(
                {.targetDir = std::string(1, letter) + ":\\", .mode = CopyMode::Overwrite, .stepLimit = kStep},
                Entries({"C:\\src\\f"}), at, false);
            EXPECT_TRUE(host::FinishUnfinishedWrites().empty());

            std::string kept;
            if (letter == 'D') {
                EXPECT_EQ(other.Names(), std::vector<std::string>{"f"});
                kept = other.Read("f");
            } else {
                UnmountImage();
                ImageClean();
                EXPECT_EQ(ImageNames(), "::/f\n");
                kept = ImageFile("f");
            }
            EXPECT_TRUE(kept == old || kept == fresh) << kept.size();
        }
    }
    host::KeepUnfinishedWritesIn({});
}

// An append that is killed leaves the old file as it was or with all of the new contents after it, never a part.
TEST_F(CopyDrills, AKillWhileAppendingLeavesTheOldFileAsItWasOrWhollyAppended) {
    const std::string fresh = Contents('n');
    const std::string old = "the old target";
    host::KeepUnfinishedWritesIn(images.HostPath(".notes"));
    for (const KillPoint at : {KillPoint{FileOp::Write, 0}, KillPoint{FileOp::Write, 7}, KillPoint{FileOp::Close, 0}}) {
        SCOPED_TRACE(std::to_string(static_cast<int>(at.op)) + " " + std::to_string(at.index));
        drive.Write("src/f", fresh);
        (void)test::RunShell("rm -rf * .[!.]*", other.HostPath());
        other.Write("f", old);
        EXPECT_TRUE(RunKilledAt({.targetDir = "D:\\", .mode = CopyMode::Append, .stepLimit = kStep},
                                Entries({"C:\\src\\f"}), at, false));
        EXPECT_TRUE(host::FinishUnfinishedWrites().empty());
        EXPECT_EQ(other.Names(), std::vector<std::string>{"f"});
        const std::string kept = other.Read("f");
        EXPECT_TRUE(kept == old || kept == old + fresh) << kept.size();
    }
    host::KeepUnfinishedWritesIn({});
}

// An image never grows: a file that does not fit says the disk is full, leaves nothing on the image, and a move keeps
// its source.
TEST_F(CopyDrills, AFullImageSaysSoAndLosesNothing) {
    std::string big(400 * 1024, 'b');
    drive.Write("src/big", big);
    drive.Write("src/small", "fits");
    for (const bool move : {false, true}) {
        SCOPED_TRACE(move ? "move" : "copy");
        MakeImage("360");
        test::ScriptedCopyUser user;
        CopyPlan plan{.targetDir = "A:\\", .mode = CopyMode::Overwrite};
        plan.flags.Set(CopyFlag::Move, move);
        TCopyJob job(plan, user);
        EXPECT_EQ(job.Run(Entries({"C:\\src\\small", "C:\\src\\big"})), TCopyJob::Outcome::Stopped);
        ASSERT_EQ(user.failures.size(), 1u);
        EXPECT_EQ(user.failures[0].error, host::DosError::DiskFull);
        EXPECT_TRUE(drive.Read("src/big") == big);
        UnmountImage();
        ImageClean();
        EXPECT_EQ(ImageFile("small"), "fits");
        EXPECT_EQ(ImageNames().find("big"), std::string::npos) << ImageNames();
        EXPECT_EQ(drive.Exists("src/small"), !move);
        if (move) drive.Write("src/small", "fits");
    }
}

// An image that cannot be read has no size to tell: the check of free space took it for a full disk, and said "has no
// room" where the image was damaged.
TEST_F(CopyDrills, AnImageThatCannotBeReadIsNotTakenForAFullOne) {
    drive.Write("src/f", "to the image");
    MakeImage("1440", "old");
    UnmountImage();
    // The root's file starts off the disk, and the image is refused.
    Judge(
        "python3 -c \"import sys; d = bytearray(open('disk.img', 'rb').read()); at = d.index(b'F          ', 19 * "
        "512); d[at + 26:at + 28] = (3000).to_bytes(2, 'little'); open('disk.img', 'wb').write(d)\"");
    host::TheDrives().Mount('A', std::make_shared<host::FatVolume>(images.HostPath("disk.img")));
    test::ScriptedCopyUser user;
    CopyPlan plan{.targetDir = "A:\\", .mode = CopyMode::Overwrite};
    plan.flags.Set(CopyFlag::CheckSpace);
    TCopyJob job(plan, user);
    EXPECT_EQ(job.Run(Entries({"C:\\src\\f"})), TCopyJob::Outcome::Stopped);
    EXPECT_EQ(user.roomQuestions, 0u);
    ASSERT_EQ(user.failures.size(), 1u);
    EXPECT_EQ(user.failures[0].error, host::DosError::GeneralFailure);
}

// A move from an image is a copy and an erase, and the image lets the source go once the copy is whole.
TEST_F(CopyDrills, AMoveFromAnImageErasesItsSource) {
    const std::string old = "on the image";
    MakeImage("1440", old);
    drive.MakeDirectory("back");
    test::ScriptedCopyUser user;
    TCopyJob job({.targetDir = "C:\\back\\", .flags = CopyFlag::Move}, user);
    EXPECT_EQ(job.Run(Entries({"A:\\f"})), TCopyJob::Outcome::Done);
    EXPECT_TRUE(user.failures.empty());
    EXPECT_EQ(drive.Read("back/f"), old);
    UnmountImage();
    ImageClean();
    EXPECT_EQ(ImageNames(), "");
}

// An image folds case, so that "a" and "A" from a host directory meet under one name there: the second never
// replaces the first, which the move has already taken from its source.
TEST_F(CopyDrills, AMoveOntoAnImageNeverReplacesAFileThatMetItsNameThere) {
    MakeImage("1440");
    drive.Write("src/a", "small");
    drive.Write("src/A", "CAPITAL");
    test::ScriptedCopyUser user;
    user.overwrite = {OverwriteAnswer::Choice::Overwrite};
    TCopyJob job({.targetDir = "A:\\", .mode = CopyMode::Overwrite, .flags = CopyFlag::Move}, user);
    (void)job.Run(Entries({"C:\\src\\a", "C:\\src\\A"}));
    EXPECT_EQ(user.ownTargetQuestions, 1u);
    EXPECT_EQ(drive.Names("src").size(), 1u);
    UnmountImage();
    ImageClean();
    const std::string kept = drive.Names("src").front() == "a" ? "CAPITAL" : "small";
    EXPECT_EQ(ImageFile("a"), kept);
}

// Names that would act in a shell or on a terminal are only names: each arrives under its exact bytes, and nothing
// runs. A name that makes the path longer than a path may be is asked about, and stays where it is.
TEST_F(CopyDrills, HostileNamesKeepTheirExactNamesAndRunNothing) {
    const std::vector<std::string> names{"$(touch ran)", "--help", "-rf",     "\x1b[31mred\x1b[0m",
                                         "`touch ran`",  "a\nb",   "\xff\xfe"};
    const std::string tooLong(255, 'n');
    std::vector<std::string> sorted = names;
    std::ranges::sort(sorted);
    for (const bool move : {false, true}) {
        for (const bool acrossDevices : {false, true}) {
            SCOPED_TRACE(std::string(move ? "move" : "copy") + (acrossDevices ? " to another file system" : ""));
            (void)test::RunShell("rm -rf * .[!.]*", other.HostPath());
            for (const std::string& name : names) drive.Write("src/" + name, name);
            drive.Write("src/" + tooLong, "long");
            test::FaultyDrive faults("CD");
            faults.SetRule([&](const test::FileCall& call) {
                return call.op == FileOp::Rename && acrossDevices ? host::DosError::OtherFileSystem
                                                                  : host::DosError::None;
            });
            test::ScriptedCopyUser user;
            CopyPlan plan{.targetDir = "D:\\", .mode = CopyMode::Ask};
            plan.flags.Set(CopyFlag::Move, move);
            TCopyJob job(plan, user);
            (void)job.Run(Entries({"C:\\src"}));
            EXPECT_TRUE(user.failures.empty());
            if (!move || acrossDevices) {
                EXPECT_EQ(other.Names("src"), sorted);
                EXPECT_EQ(user.unreadableSources.size(), 1u);
                EXPECT_EQ(drive.Read("src/" + tooLong), "long");
            }
            for (const std::string& name : names) EXPECT_EQ(other.Read("src/" + name), name);
            EXPECT_EQ(drive.Exists("src") ? drive.Names("src").size() : 0u,
                      move ? (acrossDevices ? 1u : 0u) : names.size() + 1);
            EXPECT_FALSE(drive.Exists("ran") || other.Exists("ran") || other.Exists("src/ran"));
            (void)test::RunShell("rm -rf src", drive.HostPath());
        }
    }
}

}  // namespace
}  // namespace fileops
