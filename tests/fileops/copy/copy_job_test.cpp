/*
 * Runs copy and move jobs on temporary drives and judges them by what is then on disk and by what
 * the job told or asked. A test lays out files, builds a plan and a list of entries, and hands
 * both to Run, which starts a new job with the fixture's scripted user. That user answers from
 * fields set beforehand and records failures, questions and finished entries. Where a fault is
 * needed, a FaultyDrive shows the file calls to a rule that can refuse them; refusing a rename
 * with OtherFileSystem turns a move into a copy and an erase.
 */
#include "fileops/copy/copy_job.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <optional>

#include "core/files/files.h"
#include "panels/descriptions/descriptions.h"
#include "tests/support/fileops/scripted_copy_user.h"
#include "tests/support/host/faulty_drive.h"
#include "tests/support/host/outside_program.h"
#include "tests/support/host/temp_drive.h"

namespace fileops {
namespace {

using Kind = CopyFailure::Kind;
using Choice = OverwriteAnswer::Choice;
using test::FileOp;

// The list keeps the order of the paths, which matters where two entries meet under one name and
// the first to arrive is kept.
panels::TFileRecList Entries(std::initializer_list<std::string_view> paths) {
    panels::TFileRecList list;
    for (const std::string_view path : paths) list.Append(panels::NewFileRecByName(path));
    return list;
}

// Leaves the mask and the step limit at the plan's defaults; a test that needs them sets them
// itself or writes the plan out.
CopyPlan PlanTo(std::string dir, CopyMode mode = CopyMode::Ask, CopyFlags flags = {}) {
    return {.targetDir = std::move(dir), .mode = mode, .flags = flags};
}

// The job is new for each Run, but the user lives as long as the test. Failures, finished entries
// and question counts therefore add up over several runs unless the test clears them.
class CopyJob : public testing::Test {
protected:
    TCopyJob::Outcome Run(const CopyPlan& plan, const panels::TFileRecList& files) {
        TCopyJob job(plan, user);
        return job.Run(files);
    }

    // Commands start in the host directory behind C:, so "src/f" in a command is C:\src\f to a
    // job.
    std::string Shell(std::string_view command) { return test::RunShell(command, drive.HostPath()); }

    test::TempDrive drive;
    test::ScriptedCopyUser user;
};

TEST_F(CopyJob, ATreeArrivesWithHiddenDirectoriesLinksModesAndTimes) {
    drive.Write("src/.git/HEAD", "ref: main\n");
    drive.Write("src/run.sh", "#!/bin/sh\necho hi\n");
    drive.SetMode("src/run.sh", 0750);
    drive.Write("src/empty");
    drive.Write("src/a", "small");
    drive.Write("src/A", "CAPITAL");
    drive.Write("src/foo.", "dot");
    drive.Write("src/x?y", "odd");
    drive.Write("src/nul.txt", "not a device");
    drive.Write("src/\xE4\xB8\xAD\xE6\x96\x87", "chinese");
    drive.MakeLink("src/link", "a");
    drive.MakeLink("src/dangling", "nowhere");
    drive.MakeDirectory("dst");
    // The times are set last, because adding a file to a directory changes the directory's own
    // time. The half second shows whether fractions survive, and -h dates the link itself instead
    // of the file it points to.
    Shell("touch -d '2001-02-03 04:05:06.5' src/a src/.git && touch -h -d '2002-01-01' src/link");

    for (CopyFlags flags : {CopyFlags{}, CopyFlags{CopyFlag::Verify}}) {
        Shell("rm -rf dst && mkdir dst");
        EXPECT_EQ(Run(PlanTo("C:\\dst\\", CopyMode::Ask, flags), Entries({"C:\\src"})), TCopyJob::Outcome::Done);
        // Links are compared as links, so the dangling one is no error. The word "same" is printed
        // only when diff found no difference.
        EXPECT_EQ(Shell("diff -r --no-dereference src dst/src && echo same"), "same\n");
        // Compares what diff does not look at: permissions, modification times with their
        // fractions, and the type of each entry. Directories are listed too, so their times have
        // to be right after their files have been put in.
        EXPECT_EQ(Shell("cd src && find . -printf '%p %m %T@ %y\\n' | sort"),
                  Shell("cd dst/src && find . -printf '%p %m %T@ %y\\n' | sort"));
        EXPECT_TRUE(user.failures.empty());
    }
}

TEST_F(CopyJob, ASparseFileStaysSparse) {
    drive.MakeDirectory("dst");
    Shell("truncate -s 5G big && printf end >> big");
    EXPECT_EQ(Run(PlanTo("C:\\dst\\"), Entries({"C:\\big"})), TCopyJob::Outcome::Done);
    // 5 GiB is 5368709120 bytes, and the three of "end" make 5368709123. The copy must have that
    // length and that tail yet take up less than 1024 KiB on disk, so the hole may not be written
    // out as zeros.
    EXPECT_EQ(Shell("stat -c %s dst/big && tail -c 3 dst/big && du -k dst/big | awk '$1 < 1024 {print \" sparse\"}'"),
              "5368709123\nend sparse\n");
}

TEST_F(CopyJob, CopyLimitBoundsEachStepOfAFile) {
    drive.Write("ten", std::string(10240, 'x'));
    drive.MakeDirectory("dst");
    CopyPlan plan = PlanTo("C:\\dst\\");
    plan.stepLimit = 4096;
    EXPECT_EQ(Run(plan, Entries({"C:\\ten"})), TCopyJob::Outcome::Done);
    // Progress is told once at 0 and then after each step: two full steps of 4096 bytes and a last
    // one of the 2048 that remain.
    EXPECT_EQ(user.fileProgress, (std::vector<std::int64_t>{0, 4096, 8192, 10240}));
    EXPECT_EQ(Shell("cmp ten dst/ten && echo same"), "same\n");
}

TEST_F(CopyJob, AFileOntoItselfByAnotherNameChangesNothing) {
    // D: lies inside C:, so that its files can be reached by both letters.
    test::TempDrive other('D', drive.HostPath());
    // Gives the C: path of a drive that lies inside C:, by cutting C:'s host path off the front
    // and turning the slashes. With C: at /t/c and D: at /t/c/d the result is "C:\d\".
    auto OnC = [&](const test::TempDrive& inner) {
        std::string dir = "C:" + inner.HostPath().substr(drive.HostPath().size()) + "/";
        std::replace(dir.begin(), dir.end(), '/', '\\');
        return dir;
    };
    drive.Write("f", "contents");
    drive.MakeHardLink("twin", "f");
    drive.MakeDirectory("dir/child");
    drive.MakeLink("into", "dir/child");
    other.Write("g", "second letter");

    struct Case {
        std::string_view what;
        CopyPlan plan;
        std::string_view entry;
        Kind failure;
    };
    // In the first two cases source and target are one file under two names, so opening the target
    // afresh for writing would empty the source. In the third the target is a link that leads into
    // the directory being copied, which would then be copied into itself. Comparing path strings
    // would reveal none of them.
    const std::vector<Case> cases{
        {"hard link", {.targetDir = "C:\\", .mask = "twin", .mode = CopyMode::Overwrite}, "C:\\f", Kind::OntoItself},
        {"second letter", {.targetDir = OnC(other), .mode = CopyMode::Overwrite}, "D:\\g", Kind::OntoItself},
        {"into its child", {.targetDir = "C:\\into\\"}, "C:\\dir", Kind::IntoItself},
    };
    for (const bool move : {false, true}) {
        // The case is taken by value, since the Move flag is set in its plan for this round only.
        for (Case c : cases) {
            SCOPED_TRACE(std::string(c.what) + (move ? ", moved" : ""));
            c.plan.flags.Set(CopyFlag::Move, move);
            // Without this a failure from an earlier round could satisfy the check for this one.
            user.failures.clear();
            EXPECT_EQ(Run(c.plan, Entries({c.entry})), TCopyJob::Outcome::Stopped);
            EXPECT_TRUE(user.Failed(c.failure));
            EXPECT_EQ(drive.Read("f"), "contents");
            EXPECT_EQ(drive.Read("twin"), "contents");
            EXPECT_EQ(other.Read("g"), "second letter");
            EXPECT_EQ(drive.Names("dir"), (std::vector<std::string>{"child"}));
            EXPECT_TRUE(drive.Names("dir/child").empty());
        }
    }
}

TEST_F(CopyJob, ExistingTargetsFollowTheMode) {
    struct Case {
        CopyMode mode;
        Choice answer;
        std::string_view expected;
    };
    // The answer counts only in Ask mode. The other modes carry Skip, so that a question wrongly
    // asked in Overwrite, Append or Newer mode would leave "old" in the target and show up in its
    // contents.
    const std::vector<Case> cases{
        {CopyMode::Overwrite, Choice::Skip, "new"}, {CopyMode::Skip, Choice::Skip, "old"},
        {CopyMode::Append, Choice::Skip, "oldnew"}, {CopyMode::Newer, Choice::Skip, "new"},
        {CopyMode::Ask, Choice::Overwrite, "new"},  {CopyMode::Ask, Choice::Append, "oldnew"},
        {CopyMode::Ask, Choice::Skip, "old"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.mode) * 10 + static_cast<int>(c.answer));
        drive.Write("src/f", "new");
        drive.Write("dst/f", "old");
        drive.SetMode("dst/f", 0444);  // read-only targets are replaced and appended to all the same
        // The source is made the newer of the two, which is why Newer mode replaces the target
        // here.
        Shell("touch -d '2001-01-01' dst/f && touch -d '2050-06-01' src/f");
        user.overwrite = {c.answer};
        EXPECT_EQ(Run(PlanTo("C:\\dst\\", c.mode), Entries({"C:\\src\\f"})), TCopyJob::Outcome::Done);
        EXPECT_EQ(drive.Read("dst/f"), c.expected);
        EXPECT_EQ(drive.Read("src/f"), "new");
        // A second name in the directory would be a working file that the job left behind.
        EXPECT_EQ(drive.Names("dst"), std::vector<std::string>{"f"});
        // The target can still be read-only at this point, as it is after a skip, and the next
        // round has to write it again.
        Shell("chmod u+w dst/f");
    }
}

TEST_F(CopyJob, OnlyANewerFileReplacesEvenAfter2038) {
    drive.Write("src/f", "source");
    drive.Write("dst/f", "target");
    // All the dates lie past January 2038, where a signed 32-bit count of seconds runs out. The
    // target is ten years newer at first and stays; a source dated 2070 then replaces it.
    Shell("touch -d '2050-01-01' src/f && touch -d '2060-01-01' dst/f");
    EXPECT_EQ(Run(PlanTo("C:\\dst\\", CopyMode::Newer), Entries({"C:\\src\\f"})), TCopyJob::Outcome::Done);
    EXPECT_EQ(drive.Read("dst/f"), "target");
    Shell("touch -d '2070-01-01' src/f");
    EXPECT_EQ(Run(PlanTo("C:\\dst\\", CopyMode::Newer), Entries({"C:\\src\\f"})), TCopyJob::Outcome::Done);
    EXPECT_EQ(drive.Read("dst/f"), "source");
}

TEST_F(CopyJob, ALinkTargetIsReplacedNotWrittenThrough) {
    drive.Write("src/f", "new");
    drive.Write("precious", "keep me");
    // The link's path is relative to dst, so it leads to the file in the root. A job that opened
    // dst/f for writing would follow it and overwrite that file.
    drive.MakeLink("dst/f", "../precious");
    EXPECT_EQ(Run(PlanTo("C:\\dst\\", CopyMode::Overwrite), Entries({"C:\\src\\f"})), TCopyJob::Outcome::Done);
    EXPECT_FALSE(drive.IsLink("dst/f"));
    EXPECT_EQ(drive.Read("dst/f"), "new");
    EXPECT_EQ(drive.Read("precious"), "keep me");

    drive.MakeLink("dst/g", "../precious");
    drive.Write("src/g", "more");
    // Replacing the link would lose the contents to append to, and writing through it would change
    // a file outside dst. The job therefore reports the entry and leaves it, and still ends as
    // Done.
    EXPECT_EQ(Run(PlanTo("C:\\dst\\", CopyMode::Append), Entries({"C:\\src\\g"})), TCopyJob::Outcome::Done);
    EXPECT_TRUE(user.Failed(Kind::CannotAppendLink));
    EXPECT_EQ(drive.Read("precious"), "keep me");
}

TEST_F(CopyJob, RenamingAskedForCancelSkipsTheFile) {
    drive.Write("src/f", "new");
    drive.Write("dst/f", "old");
    // No new name has been set for the user yet, which counts as a cancelled question: the file is
    // passed over, and the job is not stopped.
    EXPECT_EQ(Run(PlanTo("C:\\dst\\", CopyMode::Rename), Entries({"C:\\src\\f"})), TCopyJob::Outcome::Done);
    EXPECT_EQ(drive.Names("dst"), std::vector<std::string>{"f"});
    user.newName = "g";
    EXPECT_EQ(Run(PlanTo("C:\\dst\\", CopyMode::Rename), Entries({"C:\\src\\f"})), TCopyJob::Outcome::Done);
    EXPECT_EQ(drive.Read("dst/g"), "new");
    EXPECT_EQ(drive.Read("dst/f"), "old");
}

TEST_F(CopyJob, ANewNameCancelledAtTheQuestionAsksTheQuestionAgain) {
    drive.Write("src/f", "new");
    drive.Write("dst/f", "old");
    // The first question is answered with Rename, but no new name is set, so the name question is
    // cancelled. The job must then ask about the target again, where Overwrite is the answer;
    // hence two questions.
    user.firstOverwrites = {{Choice::Rename}};
    user.overwrite = {Choice::Overwrite};
    EXPECT_EQ(Run(PlanTo("C:\\dst\\"), Entries({"C:\\src\\f"})), TCopyJob::Outcome::Done);
    EXPECT_EQ(user.overwriteQuestions, 2U);
    EXPECT_EQ(drive.Read("dst/f"), "new");
}

TEST_F(CopyJob, ASpecialFileIsAskedAboutAndSkipped) {
    // Opening a pipe for reading can block until someone writes to it, so the job has to recognise
    // it by its type and not by trying to read it.
    drive.MakeFifo("src/pipe");
    drive.Write("src/f", "data");
    drive.MakeDirectory("dst");
    EXPECT_EQ(Run(PlanTo("C:\\dst\\"), Entries({"C:\\src"})), TCopyJob::Outcome::Done);
    EXPECT_EQ(user.unreadableSources, std::vector<std::string>{"C:\\src\\pipe"});
    EXPECT_EQ(drive.Names("dst/src"), std::vector<std::string>{"f"});
    EXPECT_TRUE(user.done.empty());  // the directory is not whole, so it stays selected
}

TEST_F(CopyJob, AMoveWithinOneFileSystemRenamesAndACaseChangeIsARename) {
    drive.Write("src/a/f", "data");
    drive.Write("src/x", "x");
    drive.MakeDirectory("dst");
    EXPECT_EQ(Run(PlanTo("C:\\dst\\", CopyMode::Ask, CopyFlag::Move), Entries({"C:\\src\\a", "C:\\src\\x"})),
              TCopyJob::Outcome::Done);
    EXPECT_EQ(drive.Read("dst/a/f"), "data");
    EXPECT_EQ(drive.Names("src"), std::vector<std::string>{});
    EXPECT_EQ(user.done, (std::vector<std::string>{"a", "x"}));

    // Only the case of the name changes. The job must not refuse this as a file moved onto itself,
    // and afterwards the old spelling must be gone.
    EXPECT_EQ(Run({.targetDir = "C:\\dst\\", .mask = "X", .flags = CopyFlag::Move}, Entries({"C:\\dst\\x"})),
              TCopyJob::Outcome::Done);
    // The names come in byte order, which puts capitals before small letters.
    EXPECT_EQ(drive.Names("dst"), (std::vector<std::string>{"X", "a"}));
}

TEST_F(CopyJob, AMoveKeepsASourceThatChangedWhileItWasCopied) {
    drive.Write("src/f", "first");
    drive.MakeDirectory("dst");
    test::FaultyDrive faults;
    // The shell writes to the host file directly, as another program would while the job is
    // running.
    const std::string grow = "printf more >> " + drive.HostPath("src/f");
    faults.SetRule([&](const test::FileCall& call) {
        if (call.op == FileOp::Rename && call.path.starts_with("C:\\src")) return host::DosError::OtherFileSystem;
        // When the target is closed its contents have already been read from the source, but the
        // source has not been erased yet. Growing it at this moment hits the gap in which a
        // careless erase would lose the word "more".
        if (call.op == FileOp::Close && call.path == "C:\\dst\\f") (void)test::RunShell(grow, drive.HostPath());
        return host::DosError::None;
    });
    EXPECT_EQ(Run(PlanTo("C:\\dst\\", CopyMode::Ask, CopyFlag::Move), Entries({"C:\\src\\f"})),
              TCopyJob::Outcome::Done);
    // The copy holds what was read, and the source stays because it now has more than that. The
    // entry is not reported as done, though the job itself ends normally.
    EXPECT_TRUE(user.Failed(Kind::SourceChanged));
    EXPECT_EQ(drive.Read("src/f"), "firstmore");
    EXPECT_EQ(drive.Read("dst/f"), "first");
    EXPECT_TRUE(user.done.empty());
}

// Fails each call of a move to another file system in turn, and then stops it at each poll: every file is whole at
// its source or at its target, and nothing else is left behind.
TEST_F(CopyJob, EveryFailureAndEveryStopOfAMoveKeepsEachFileWhole) {
    const std::map<std::string, std::string> files{
        {"src/one", std::string(1 << 17, 'a')}, {"src/sub/two", "second"}, {"src/sub/deep/three", ""}};
    // One target exists beforehand, so that the replacing of an old file is also interrupted at
    // each point.
    const std::map<std::string, std::string> old{{"dst/src/one", "old one"}};

    auto prepare = [&] {
        Shell("rm -rf src dst");
        for (const auto& [path, contents] : files) drive.Write(path, contents);
        for (const auto& [path, contents] : old) drive.Write(path, contents);
    };
    // Each file must be complete in at least one of the two places. Where the new contents did not
    // reach a target that existed before, the old contents must still be there untouched.
    auto check = [&](std::string_view what) {
        SCOPED_TRACE(what);
        for (const auto& [path, contents] : files) {
            const std::string target = "dst/" + path;
            const bool atSource = drive.Exists(path) && drive.Read(path) == contents;
            const bool atTarget = drive.Exists(target) && drive.Read(target) == contents;
            EXPECT_TRUE(atSource || atTarget) << path;
            if (!atTarget && old.contains(target)) {
                EXPECT_EQ(drive.Read(target), old.at(target));
            }
        }
        EXPECT_EQ(Shell("find . -name '*.part' -o -name '.qv-*' | wc -l"), "0\n");
    };
    const CopyPlan plan = PlanTo("C:\\dst\\", CopyMode::Overwrite, CopyFlag::Move);

    // Round n fails call number n, counted from 0: with n = 2 two calls pass, the third fails and
    // the later ones pass again. The loop ends with the first round that makes too few calls to
    // reach n, so the number of calls need not be known here, and that last round checks a move
    // without the added fault.
    for (std::size_t n = 0;; ++n) {
        prepare();
        test::FaultyDrive faults;
        std::size_t calls = 0;
        bool failed = false;
        faults.SetRule([&](const test::FileCall& call) {
            // This refusal comes before the count, so a rename out of src is refused in every
            // round and does not use up a number.
            if (call.op == FileOp::Rename && call.path.starts_with("C:\\src")) return host::DosError::OtherFileSystem;
            if (calls++ != n) return host::DosError::None;
            failed = true;
            return host::DosError::GeneralFailure;
        });
        // The failures and finished entries of the round before would otherwise count in the
        // checks below.
        user = {};
        const auto outcome = Run(plan, Entries({"C:\\src"}));
        check("call " + std::to_string(n));
        if (!failed) break;
        // A failure that kept a file from its target is told, and the move is not counted as done.
        const bool allMoved = std::all_of(files.begin(), files.end(), [&](const auto& file) {
            return !drive.Exists(file.first) && drive.Exists("dst/" + file.first);
        });
        // Some failed calls may still let every file go over, so a report is demanded only when
        // one did not. In that case the job has either stopped or named no entry as done.
        if (!allMoved) {
            EXPECT_FALSE(user.failures.empty() && user.unreadableSources.empty()) << "call " << n;
            EXPECT_TRUE(outcome == TCopyJob::Outcome::Stopped || user.done.empty()) << "call " << n;
        }
    }
    for (std::size_t n = 0;; ++n) {
        prepare();
        test::FaultyDrive faults;
        faults.SetRule([](const test::FileCall& call) {
            return call.op == FileOp::Rename && call.path.starts_with("C:\\src") ? host::DosError::OtherFileSystem
                                                                                 : host::DosError::None;
        });
        user = {};
        // The user cancels at poll n, and n grows until a run is over before that poll comes. Such
        // a run ends as Done, which ends the loop.
        user.cancelAtPoll = n;
        const auto outcome = Run(plan, Entries({"C:\\src"}));
        check("poll " + std::to_string(n));
        if (outcome == TCopyJob::Outcome::Done) break;
    }
}

TEST_F(CopyJob, DescriptionsComeFromEachEntrysDirectoryAndLeaveOnlyOnceTheirCopyIsWritten) {
    drive.Write("one/f", "first");
    drive.Write("one/descript.ion", "f from one\n");
    drive.Write("two/g", "second");
    drive.Write("two/descript.ion", "g from two\n");
    // This is the file of the current directory, which the test enters below. Its lines name the
    // same files, so a job that looked for descriptions there and not beside each entry would
    // carry the wrong text.
    drive.Write("here/descript.ion", "f not this\ng nor this\n");
    drive.MakeDirectory("dst");
    ASSERT_TRUE(core::ChDirEx("C:\\here"));
    const CopyPlan plan = PlanTo("C:\\dst\\", CopyMode::Ask, {CopyFlag::Move, CopyFlag::Descriptions});
    // Renames from outside dst are refused, so the files are copied and erased. Renames within dst
    // still work, so a file there can be put in place under its final name.
    auto notOnOneFileSystem = [](const test::FileCall& call) {
        return call.op == FileOp::Rename && !call.path.starts_with("C:\\dst") ? host::DosError::OtherFileSystem
                                                                              : host::DosError::None;
    };
    {
        test::FaultyDrive faults;
        faults.SetRule([&](const test::FileCall& call) {
            // The file itself may be written, but nothing else in dst. So f arrives and its
            // description cannot.
            const bool descriptions = call.path.starts_with("C:\\dst") && call.path != "C:\\dst\\f";
            if (call.op == FileOp::Write && descriptions) return host::DosError::DiskFull;
            return notOnOneFileSystem(call);
        });
        const panels::TFileRecList entries = Entries({"C:\\one\\f"});
        // Descriptions are attached to the entries before the job starts, while the files and
        // their descriptions still lie side by side.
        panels::AttachDescriptions(entries);
        (void)Run(plan, entries);
    }
    EXPECT_TRUE(user.Failed(Kind::DescriptionsNotWritten));
    // The line stays in its old file, because no other copy of it was written.
    EXPECT_EQ(drive.Read("one/descript.ion"), "f from one\n");

    // The first run moved f away although its description failed. The source is written anew and
    // the target erased, so that the second run starts as the first did.
    drive.Write("one/f", "first");
    EXPECT_TRUE(drive.Exists("dst/f"));
    (void)core::EraseEx("C:\\dst\\f");
    user = {};
    test::FaultyDrive faults;
    faults.SetRule(notOnOneFileSystem);
    const panels::TFileRecList entries = Entries({"C:\\one\\f", "C:\\two\\g"});
    panels::AttachDescriptions(entries);
    EXPECT_EQ(Run(plan, entries), TCopyJob::Outcome::Done);
    EXPECT_TRUE(user.failures.empty());
    const std::string carried = drive.Read("dst/descript.ion");
    EXPECT_NE(carried.find("from one"), std::string::npos) << carried;
    EXPECT_NE(carried.find("from two"), std::string::npos) << carried;
    EXPECT_EQ(drive.Read("here/descript.ion"), "f not this\ng nor this\n");
    // The moved files' lines leave their old files, which then hold nothing.
    EXPECT_FALSE(drive.Exists("one/descript.ion"));
    EXPECT_FALSE(drive.Exists("two/descript.ion"));
}

TEST_F(CopyJob, AMovedSourceThatWillNotGoIsToldAndStaysSelected) {
    drive.Write("src/f", "data");
    drive.MakeDirectory("dst");
    test::FaultyDrive faults;
    faults.SetRule([](const test::FileCall& call) {
        if (call.op == FileOp::Rename && call.path.starts_with("C:\\src")) return host::DosError::OtherFileSystem;
        // Only the erase fails, after the copy is complete. The user is told, both files remain
        // whole, and the entry is not reported as done, while the job still ends as Done.
        if (call.op == FileOp::Erase && call.path == "C:\\src\\f") return host::DosError::AccessDenied;
        return host::DosError::None;
    });
    EXPECT_EQ(Run(PlanTo("C:\\dst\\", CopyMode::Ask, CopyFlag::Move), Entries({"C:\\src\\f"})),
              TCopyJob::Outcome::Done);
    ASSERT_EQ(user.failures.size(), 1u);
    EXPECT_EQ(user.failures[0].kind, Kind::CannotEraseSource);
    EXPECT_TRUE(user.done.empty());
    EXPECT_EQ(drive.Read("src/f"), "data");
    EXPECT_EQ(drive.Read("dst/f"), "data");
}

TEST_F(CopyJob, AFullDiskStopsTheCopyAndKeepsTheOldTarget) {
    drive.Write("src/f", std::string(1 << 16, 'n'));
    drive.Write("dst/f", "old");
    test::FaultyDrive faults;
    // Not one write succeeds, so a job that emptied the old target before writing would leave
    // nothing of it. It must also report the full disk once, not once more from the verifying.
    faults.FailAll(FileOp::Write, host::DosError::DiskFull);
    EXPECT_EQ(Run(PlanTo("C:\\dst\\", CopyMode::Overwrite, CopyFlag::Verify), Entries({"C:\\src\\f"})),
              TCopyJob::Outcome::Stopped);
    ASSERT_EQ(user.failures.size(), 1u);
    EXPECT_EQ(user.failures[0].error, host::DosError::DiskFull);
    EXPECT_EQ(drive.Read("dst/f"), "old");
}

TEST_F(CopyJob, TheRoomForTheJobIsAskedUnlessAMoveOnlyRenames) {
    drive.Write("src/f", std::string(1000, 'x'));
    drive.MakeDirectory("dst");
    // A second file system, when the machine has one at hand.
    const bool apart =
        Shell("test -d /dev/shm && test \"$(stat -c %d /dev/shm)\" != \"$(stat -c %d .)\" && echo apart") == "apart\n";
    std::optional<test::TempDrive> other;
    if (apart) other.emplace('D', "/dev/shm");
    test::FaultyDrive faults(apart ? "CD" : "C");
    // Ten bytes are free for a file of 1000, so a job that needs room cannot have it.
    faults.SetFreeSpace(10);

    CopyPlan plan = PlanTo("C:\\dst\\", CopyMode::Overwrite, CopyFlag::CheckSpace);
    EXPECT_EQ(Run(plan, Entries({"C:\\src\\f"})), TCopyJob::Outcome::Stopped);
    EXPECT_TRUE(drive.Names("dst").empty());
    // The same plan as a move stays on one file system, where a rename takes no room for contents,
    // and so it ends as Done with the same ten bytes free.
    plan.flags.Set(CopyFlag::Move);
    EXPECT_EQ(Run(plan, Entries({"C:\\src\\f"})), TCopyJob::Outcome::Done);
    EXPECT_EQ(drive.Names("dst"), std::vector<std::string>{"f"});

    // A move to another file system copies, and so needs the room.
    if (!other) GTEST_SKIP() << "no second file system at /dev/shm";
    // The source is now dst/f, where the move before put it. The plan's flags still hold both
    // CheckSpace and Move.
    EXPECT_EQ(Run(PlanTo("D:\\", CopyMode::Overwrite, plan.flags), Entries({"C:\\dst\\f"})),
              TCopyJob::Outcome::Stopped);
    EXPECT_EQ(drive.Read("dst/f"), std::string(1000, 'x'));
    EXPECT_TRUE(other->Names().empty());
}

TEST_F(CopyJob, TheRoomForTheJobCountsWholeClustersOfTheTarget) {
    panels::TFileRecList files;
    for (int i = 0; i < 60; ++i) {
        const std::string name = "src/f" + std::to_string(i);
        drive.Write(name, std::string(100, 'x'));
        files.Append(panels::NewFileRecByName("C:\\" + name));
    }
    drive.MakeDirectory("dst");
    const auto volume = core::GetVolumeInfo("C:\\dst\\");
    // With clusters of at least 512 bytes, 59 of them hold 30208 bytes or more, far above the 6000
    // bytes of all the files together. Only a count by clusters finds that one is lacking, since
    // sixty are needed.
    ASSERT_TRUE(volume && volume->clusterSize >= 512);
    // Room for the bytes of all sixty, but not for a cluster each.
    test::FaultyDrive faults;
    faults.SetFreeSpace(59 * volume->clusterSize);
    // The user declines to go on, so the job must stop before it puts anything into dst.
    user.goOnWithoutRoom = false;
    EXPECT_EQ(Run(PlanTo("C:\\dst\\", CopyMode::Ask, CopyFlag::CheckSpace), files), TCopyJob::Outcome::Stopped);
    EXPECT_TRUE(drive.Names("dst").empty());
}

TEST_F(CopyJob, AFileThatEndsEarlyIsReportedAndLeavesNoTarget) {
    drive.Write("src/f", std::string(1 << 16, 'n'));
    drive.MakeDirectory("dst");
    test::FaultyDrive faults;
    // The file is 65536 bytes long by its size, but no read succeeds. The target may not remain as
    // an empty or short file that looks like a finished copy.
    faults.FailAll(FileOp::Read, host::DosError::ReadFault);
    EXPECT_EQ(Run(PlanTo("C:\\dst\\"), Entries({"C:\\src\\f"})), TCopyJob::Outcome::Stopped);
    EXPECT_TRUE(user.Failed(Kind::NotReadToEnd));
    EXPECT_TRUE(drive.Names("dst").empty());
}

TEST_F(CopyJob, SeveralEntriesAreNeverMovedOntoOneName) {
    for (const bool sameFileSystem : {true, false}) {
        SCOPED_TRACE(sameFileSystem ? "renamed" : "copied and erased");
        Shell("rm -rf src dst");
        drive.Write("src/a", "first");
        drive.Write("src/b", "second");
        drive.MakeDirectory("dst");
        test::FaultyDrive faults;
        if (!sameFileSystem) faults.FailAll(FileOp::Rename, host::DosError::OtherFileSystem);
        user = {};
        // The user is ready to allow overwriting, yet the job must refuse without asking. The
        // second entry would replace the first, whose source is already gone by then.
        user.overwrite = {Choice::Overwrite, true};
        const CopyPlan plan{
            .targetDir = "C:\\dst\\", .mask = "both", .mode = CopyMode::Overwrite, .flags = CopyFlag::Move};
        // The mask has no wildcard, so the clash is certain from the plan alone. The job stops
        // before moving even the first entry: both sources remain and dst is empty.
        EXPECT_EQ(Run(plan, Entries({"C:\\src\\a", "C:\\src\\b"})), TCopyJob::Outcome::Stopped);
        EXPECT_TRUE(user.Failed(Kind::SeveralOntoOneName));
        EXPECT_EQ(drive.Names("src"), (std::vector<std::string>{"a", "b"}));
        EXPECT_TRUE(drive.Names("dst").empty());
        EXPECT_EQ(user.overwriteQuestions, 0U);
    }
}

// A pattern can give two entries one name too: what the job put there is a former source, and is never replaced.
TEST_F(CopyJob, AMoveNeverReplacesWhatItHasPutThere) {
    struct Case {
        CopyMode mode;
        Choice answer;
        std::string_view left;  // in dst/x.txt
        std::vector<std::string> sources;
    };
    // The mask "?.txt" keeps one letter of the name, so a1.txt and a2.txt both become a.txt. The
    // second may not replace the first in any mode, not even when the answer is Overwrite, and
    // then a2.txt stays in src. Appending loses neither text, so that source may go.
    const std::vector<Case> cases{
        {CopyMode::Overwrite, Choice::Skip, "first", {"a2.txt"}},
        {CopyMode::Ask, Choice::Overwrite, "first", {"a2.txt"}},
        {CopyMode::Ask, Choice::Append, "firstsecond", {}},
        {CopyMode::Newer, Choice::Skip, "first", {"a2.txt"}},
    };
    for (const bool sameFileSystem : {true, false}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::to_string(static_cast<int>(c.mode)) + (sameFileSystem ? " renamed" : " copied"));
            Shell("rm -rf src dst");
            drive.Write("src/a1.txt", "first");
            drive.Write("src/a2.txt", "second");
            // This makes a2.txt the newer file, so in Newer mode its date alone would speak for
            // replacing.
            Shell("touch -d '2001-01-01' src/a1.txt");
            drive.MakeDirectory("dst");
            test::FaultyDrive faults;
            if (!sameFileSystem) faults.FailAll(FileOp::Rename, host::DosError::OtherFileSystem);
            user = {};
            user.overwrite = {c.answer};
            const CopyPlan plan{.targetDir = "C:\\dst\\", .mask = "?.txt", .mode = c.mode, .flags = CopyFlag::Move};
            (void)Run(plan, Entries({"C:\\src\\a1.txt", "C:\\src\\a2.txt"}));
            EXPECT_EQ(drive.Read("dst/a.txt"), c.left);
            EXPECT_EQ(drive.Names("src"), c.sources);
            // Overwrite and Newer ask here as well, because the file in the way was put there by
            // this same job.
            EXPECT_EQ(user.overwriteQuestions, 1U);
        }
    }
}

TEST_F(CopyJob, SeveralFilesCopiedToOneNameAskWithoutOfferingToReplace) {
    drive.Write("src/a", "first");
    drive.Write("src/b", "second");
    drive.MakeDirectory("dst");
    user.overwrite = {Choice::Skip};
    // The same kind of mask that stops a move is allowed for a copy, since both sources remain
    // whatever the answer is. The job asks about the second file as one that meets its own target.
    const CopyPlan plan{.targetDir = "C:\\dst\\", .mask = "both"};
    EXPECT_EQ(Run(plan, Entries({"C:\\src\\a", "C:\\src\\b"})), TCopyJob::Outcome::Done);
    EXPECT_EQ(user.ownTargetQuestions, 1U);
    EXPECT_EQ(drive.Read("dst/both"), "first");
    EXPECT_EQ(drive.Names("src"), (std::vector<std::string>{"a", "b"}));
}

TEST_F(CopyJob, ATargetDirectoryThatCannotBeMadeStopsAMove) {
    drive.Write("src/d/f", "data");
    // A file already has the name that the directory needs, so the directory cannot be made. The
    // move must stop there with the source tree untouched.
    drive.Write("dst/d", "a file of that name");
    EXPECT_EQ(Run(PlanTo("C:\\dst\\", CopyMode::Ask, CopyFlag::Move), Entries({"C:\\src\\d"})),
              TCopyJob::Outcome::Stopped);
    EXPECT_TRUE(user.Failed(Kind::CannotMakeTarget));
    EXPECT_EQ(drive.Read("src/d/f"), "data");
}

}  // namespace
}  // namespace fileops
