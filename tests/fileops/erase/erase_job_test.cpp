/*
 * Runs erase jobs on a temporary drive and compares three results: what is left there, what the
 * job lists as erased and what it asked or reported. A scripted observer takes the place of the
 * user, so the answers must be set before Run. Two tests also install a fault rule that makes
 * chosen erase calls fail. The last test hands the list of erased entries on to
 * DropDescriptionsOf, which ties the description file to what really went.
 */
#include "fileops/erase/erase_job.h"

#include <gtest/gtest.h>

#include "panels/descriptions/descriptions.h"
#include "tests/support/host/faulty_drive.h"
#include "tests/support/host/temp_drive.h"

namespace fileops {
namespace {

using Names = std::vector<std::string>;

panels::TFileRecList Entries(std::initializer_list<std::string_view> paths) {
    panels::TFileRecList list;
    for (const std::string_view path : paths) list.Append(panels::NewFileRecByName(path));
    return list;
}

// Gives fixed answers and records each call. The defaults say Yes to everything and never cancel,
// so a test sets only what it is about.
class ScriptedEraseUser final : public EraseObserver {
public:
    EraseAnswer readOnly = EraseAnswer::Yes;
    EraseAnswer notEmpty = EraseAnswer::Yes;
    std::optional<std::size_t> cancelAtPoll;
    std::size_t polls = 0;
    std::size_t questions = 0;
    std::vector<EraseFailure> failures;
    Names released;

    // Polls are counted only while cancelAtPoll is set, because && stops early. With cancelAtPoll
    // = 1 the first poll compares 0 and goes on, and the second compares 1 and cancels.
    bool PollEraseCancel(std::string_view, bool) override { return cancelAtPoll && polls++ == *cancelAtPoll; }
    EraseAnswer AskReadOnly(std::string_view) override { return ++questions, readOnly; }
    EraseAnswer AskNotEmpty(std::string_view) override { return ++questions, notEmpty; }
    void ReleaseFile(std::string_view path) override { released.emplace_back(path); }
    void Report(const EraseFailure& failure) override { failures.push_back(failure); }
};

// Keeps the order of Erased(). The list holds the entries given to Run, not what lay inside them:
// a whole tree shows up as the one name "tree".
Names NamesOf(const TEraseJob& job) {
    Names names;
    for (const auto& rec : job.Erased()) names.push_back(rec->longName);
    return names;
}

class EraseJob : public testing::Test {
protected:
    test::TempDrive drive;
    ScriptedEraseUser user;
};

// Both links point out of the tree, one to a directory and one to a file. Following either would
// damage outside/keep, so its content is read back as well as its name.
TEST_F(EraseJob, ATreeGoesWithHiddenAndReadOnlyFilesButNotWhatItsLinksLeadTo) {
    drive.Write("outside/keep", "precious");
    drive.Write("tree/.git/HEAD", "x");
    drive.Write("tree/ro");
    drive.SetMode("tree/ro", 0444);
    drive.MakeLink("tree/out", "../outside");
    drive.MakeLink("tree/file", "../outside/keep");
    TEraseJob job(user);
    job.Run(Entries({"C:\\tree"}));
    EXPECT_EQ(NamesOf(job), Names{"tree"});
    EXPECT_EQ(drive.Names(), Names{"outside"});
    EXPECT_EQ(drive.Read("outside/keep"), "precious");
    EXPECT_EQ(user.questions, 1u);  // only whether the full directory is to go
}

TEST_F(EraseJob, AnswersDecideWhatGoes) {
    struct Case {
        EraseAnswer readOnly, notEmpty;
        Names left;
        std::size_t questions;
    };
    // In the last row the Cancel given for "ro" ends the job, so "d" stays although its own answer
    // would have been Yes, and only one question is counted.
    const std::vector<Case> cases{
        {EraseAnswer::Yes, EraseAnswer::Yes, {}, 2},
        {EraseAnswer::All, EraseAnswer::No, {}, 1},  // All answers the second question too
        {EraseAnswer::No, EraseAnswer::No, {"d", "ro"}, 2},
        {EraseAnswer::Cancel, EraseAnswer::Yes, {"d", "ro"}, 1},
    };
    for (const Case& c : cases) {
        drive.Write("ro");
        drive.SetMode("ro", 0444);
        drive.Write("d/f");
        // Clears the question count as well as the answers. Without it the second row would count
        // 3 questions instead of 1.
        user = {};
        user.readOnly = c.readOnly;
        user.notEmpty = c.notEmpty;
        TEraseJob job(user);
        job.Run(Entries({"C:\\ro", "C:\\d"}));
        EXPECT_EQ(drive.Names(), c.left);
        EXPECT_EQ(user.questions, c.questions);
    }
}

TEST_F(EraseJob, AFileThatWillNotGoIsToldAndTheRestGoes) {
    drive.Write("a");
    drive.Write("b");
    test::FaultyDrive faults;
    // The rule is set after the files are written and compares both the operation and the path, so
    // other calls on "a" and the erasing of "b" go through.
    faults.SetRule([](const test::FileCall& call) {
        return call.op == test::FileOp::Erase && call.path == "C:\\a" ? host::DosError::AccessDenied
                                                                      : host::DosError::None;
    });
    TEraseJob job(user);
    job.Run(Entries({"C:\\a", "C:\\b"}));
    EXPECT_EQ(drive.Names(), Names{"a"});
    // Only "a" was released, so ReleaseFile is called for the file that would not go and not for
    // each file.
    EXPECT_EQ(user.released, Names{"C:\\a"});
    ASSERT_EQ(user.failures.size(), 1u);
    EXPECT_EQ(user.failures[0].kind, EraseFailure::Kind::File);
    EXPECT_EQ(NamesOf(job), Names{"b"});
}

// The failure names two paths: the directory that could not be removed and the entry inside that
// held it. Unlike a single file that fails, this ends the job, so "z" is never reached and "d" is
// not listed as erased.
TEST_F(EraseJob, ADirectoryThatWillNotGoStopsTheJobAndNamesTheCulprit) {
    drive.Write("d/inner/stuck");
    drive.Write("z");
    test::FaultyDrive faults;
    faults.SetRule([](const test::FileCall& call) {
        return call.op == test::FileOp::Erase && call.path.ends_with("stuck") ? host::DosError::AccessDenied
                                                                              : host::DosError::None;
    });
    TEraseJob job(user);
    job.Run(Entries({"C:\\d", "C:\\z"}));
    ASSERT_EQ(user.failures.size(), 1u);
    EXPECT_EQ(user.failures[0].path, "C:\\d\\inner");
    EXPECT_EQ(user.failures[0].culprit, "C:\\d\\inner\\stuck");
    EXPECT_TRUE(drive.Exists("z"));
    EXPECT_TRUE(NamesOf(job).empty());
}

TEST_F(EraseJob, EscStopsAtOnce) {
    drive.Write("d/a");
    drive.Write("d/b");
    // The second poll cancels. Both files are still there afterwards, so the job polls twice
    // before it erases anything in "d".
    user.cancelAtPoll = 1;
    TEraseJob job(user);
    job.Run(Entries({"C:\\d"}));
    EXPECT_TRUE(job.Cancelled());
    EXPECT_TRUE(drive.Exists("d"));
    EXPECT_EQ(drive.Names("d").size(), 2u);
}

TEST_F(EraseJob, ADescriptionGoesOnlyWithItsEntry) {
    drive.Write("f", "x");
    drive.Write("kept/inside");
    drive.Write("gone/inside");
    drive.Write("descript.ion", "f the file\nkept the directory that stays\ngone the directory that goes\n");
    panels::TFileRecList files = Entries({"C:\\f", "C:\\kept", "C:\\gone"});
    panels::AttachDescriptions(files);
    user.notEmpty = EraseAnswer::No;
    // The records come from the list that had its descriptions attached, not from a new call of
    // Entries, which would make records without them.
    panels::TFileRecList first;
    first.Append(files.At(0));
    first.Append(files.At(1));
    TEraseJob job(user);
    job.Run(first);
    EXPECT_TRUE(DropDescriptionsOf(job.Erased()).empty());
    EXPECT_TRUE(drive.Exists("kept/inside"));
    const std::string lines = drive.Read("descript.ion");
    // Looks for the words of the description, since the name "f" alone also occurs in the other
    // lines.
    EXPECT_EQ(lines.find("the file"), std::string::npos);
    EXPECT_NE(lines.find("kept the directory that stays"), std::string::npos);

    user.notEmpty = EraseAnswer::Yes;
    panels::TFileRecList last;
    last.Append(files.At(2));
    TEraseJob second(user);
    second.Run(last);
    ASSERT_EQ(second.Erased().size(), 1u);
    EXPECT_TRUE(DropDescriptionsOf(second.Erased()).empty());
    EXPECT_EQ(drive.Read("descript.ion").find("gone"), std::string::npos);
}

}  // namespace
}  // namespace fileops
