/*
 * Checks the search for files by name, text, size and date, the collecting of files by mask, and
 * the reading of typed dates. The fixture builds one tree, and Find runs a job over C:\t and
 * returns sorted paths. Where find or grep can answer the same question, the expected list comes
 * from running it on the same files. Both sides are brought to one form first: relative to the
 * drive, with forward slashes, in sorted order.
 */
#include "fileops/find/find_job.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>

#include "core/files/files.h"
#include "core/system/memory.h"
#include "fileops/find/parse_date_time.h"
#include "tests/support/core/scoped_country.h"
#include "tests/support/host/little_memory.h"
#include "tests/support/host/outside_program.h"
#include "tests/support/host/temp_drive.h"

namespace fileops {
namespace {

using Names = std::vector<std::string>;
using app::FindOption;

class Collector final : public FindObserver {
public:
    Names found;                                     // relative to C:\, with "/"
    std::vector<panels::FileRecPtr> records;         // kept, as the panel of results keeps them
    std::vector<editor::SearchVerdict> textAnswers;  // one for each file searched, then GoOn
    bool PollFindCancel() override { return false; }
    // Answers are used up from the front, one for each call. Once the list is empty the search
    // always goes on.
    editor::SearchVerdict PollTextSearch() override {
        if (textAnswers.empty()) return editor::SearchVerdict::GoOn;
        const editor::SearchVerdict answer = textAnswers.front();
        textAnswers.erase(textAnswers.begin());
        return answer;
    }
    void ShowSearching(std::string_view, std::int64_t, bool) override {}
    void Found(const panels::FileRecPtr& rec) override {
        // Cuts off the three characters of "C:\", so "C:\t\sub\link" becomes "t/sub/link", the
        // form in which find prints it.
        std::string path = rec->FullName().substr(3);
        std::replace(path.begin(), path.end(), '\\', '/');
        found.push_back(path);
        records.push_back(rec);
    }
};

// Sorting is needed because find and grep print in directory order, which differs between file
// systems.
Names Lines(const std::string& text) {
    Names lines;
    std::istringstream stream(text);
    for (std::string line; std::getline(stream, line);) lines.push_back(line.starts_with("./") ? line.substr(2) : line);
    std::sort(lines.begin(), lines.end());
    return lines;
}

class FindJob : public testing::Test {
protected:
    // The word stands in three files in two spellings, one of them under a hidden directory.
    // outside/secret.txt holds it too but can be reached from "t" only through the link, so a
    // search that followed links would list one file too many.
    FindJob() {
        drive.Write("t/.git/config", "needle here");
        drive.Write("t/.hidden", "no");
        drive.Write("t/readme.txt", "A Needle");
        drive.Write("t/README.md", "nothing");
        drive.Write("t/sub/deep/notes.txt", "xx needle xx");
        drive.Write("t/sub/readmore", "");
        drive.Write("outside/secret.txt", "needle");
        drive.MakeLink("t/sub/link", "../../outside");
    }

    Names Find(FindQuery query, std::vector<editor::SearchVerdict> textAnswers = {}) {
        Collector collector;
        collector.textAnswers = std::move(textAnswers);
        TFindJob job(std::move(query), collector);
        job.Search("C:\\t");
        std::sort(collector.found.begin(), collector.found.end());
        return collector.found;
    }

    std::string Shell(std::string_view command) { return test::RunShell(command, drive.HostPath()); }

    test::TempDrive drive;
};

TEST_F(FindJob, NamesAgreeWithFindAndFollowNoLink) {
    EXPECT_EQ(Find({.mask = "*.txt", .showHidden = true}), Lines(Shell("find t -iname '*.txt'")));
    // "*.*" takes names without a dot too, such as "sub". -mindepth 1 leaves out "t" itself, which
    // the job does not report either.
    EXPECT_EQ(Find({.mask = "*.*", .showHidden = true}), Lines(Shell("find t -mindepth 1")));
    // A mask without wildcards matches the beginning of a name: "read" finds readme.txt, README.md
    // and readmore.
    EXPECT_EQ(Find({.mask = "read", .showHidden = true}), Lines(Shell("find t -iname 'read*'")));
    // Hidden entries, and what lies in hidden directories, only while the panels show them.
    EXPECT_EQ(Find({.mask = "*", .showHidden = false}), Lines(Shell("find t -mindepth 1 -not -path '*/.*'")));
    // A part that starts with "-" takes names out again, so readme.txt goes and only notes.txt is
    // left.
    EXPECT_EQ(Find({.mask = "*.txt;-read*", .showHidden = true}), Names{"t/sub/deep/notes.txt"});
    EXPECT_EQ(Find({.mask = "*.txt", .options = {}, .showHidden = true}), Names{"t/readme.txt"});
}

TEST_F(FindJob, TextAgreesWithGrep) {
    EXPECT_EQ(Find({.mask = "*.*", .text = "needle", .showHidden = true}), Lines(Shell("grep -rliF needle t")));
    // Naming options replaces the default set, so Subdirectories has to be given again beside
    // CaseSensitive. Only readme.txt has the capital "N".
    EXPECT_EQ(Find({.mask = "*.*",
                    .text = "Needle",
                    .options = {FindOption::Subdirectories, FindOption::CaseSensitive},
                    .showHidden = true}),
              Lines(Shell("grep -rlF Needle t")));
}

TEST_F(FindJob, EscDuringATextSearchPassesOverTheFileOrEndsTheWholeSearch) {
    using editor::SearchVerdict;
    const FindQuery query{.mask = "*.txt", .text = "needle", .showHidden = true};
    const Names all = Find(query);
    ASSERT_EQ(all.size(), 2u);
    // Stop gives up the file being searched, and the other one is still found. Cancel at the same
    // point leaves nothing, as no file had matched yet.
    EXPECT_EQ(Find(query, {SearchVerdict::Stop}).size(), 1u);
    EXPECT_EQ(Find(query, {SearchVerdict::Cancel}), Names{});
}

// The results once grew until the program ended with run-time error 203.
TEST_F(FindJob, ASearchThatFillsTheMemoryStopsWithWhatItFound) {
    if (!test::kAddressSpaceCanRunOut) GTEST_SKIP() << "the heap has no limit to run into here";
    constexpr int kFiles = 20'000;
    for (int file = 0; file < kFiles; ++file) drive.Write("many/file number " + std::to_string(file) + ".txt");
    // In this style the child process starts the test program afresh and runs this test up to the
    // death test, rather than going on from a fork.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // Runs in the child, so the used-up heap does not touch the other tests. The collector keeps
    // every record, which makes memory run out, and a count below kFiles shows that the search
    // ended early.
    const auto stops = [] {
        core::InitMemory();
        Collector collector;
        TFindJob job({.mask = "*.*"}, collector);
        job.Search("C:\\many");
        return job.OutOfMemory() && job.Cancelled() && collector.found.size() < kFiles;
    };
    EXPECT_EXIT(test::RunWithLittleMemoryLeft(stops), testing::ExitedWithCode(0), "");
}

TEST_F(FindJob, LimitsHoldBeyond2GiBAndPast2038) {
    // truncate makes a sparse file, so the 3 GiB take up hardly any disk space. The size passes 2
    // GiB and the date lies beyond the last second that a signed 32-bit time can hold.
    Shell("truncate -s 3G t/big && touch -d '2050-01-01' t/big");
    FindQuery query{.mask = "*.*", .options = {FindOption::Subdirectories, FindOption::AdvancedLimits}};
    query.limits.minSize = std::int64_t{1} << 31;
    EXPECT_EQ(Find(query), Names{"t/big"});
    // The size limit is dropped so that the date alone has to pick the file.
    query.limits = {};
    query.limits.newerThan = ParseDateTime("1-1-2049");
    EXPECT_EQ(Find(query), Names{"t/big"});
}

// The single name comes first and the mask then covers it again. The repeated mask still returns
// true although it adds nothing new, and the hidden .c.txt is collected as well.
TEST(CollectFilesByMask, AMaskGivenTwiceAddsItsFilesOnce) {
    test::TempDrive drive;
    drive.Write("d/a.txt");
    drive.Write("d/b.txt");
    drive.Write("d/.c.txt");
    panels::TFileRecList files;
    EXPECT_TRUE(CollectFilesByMask("C:\\d\\a.txt", files));
    EXPECT_TRUE(CollectFilesByMask("C:\\d\\*.txt", files));
    EXPECT_TRUE(CollectFilesByMask("C:\\d\\*.txt", files));
    EXPECT_FALSE(CollectFilesByMask("*.*", files));
    Names names;
    for (const auto& rec : files) names.push_back(rec->longName);
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (Names{".c.txt", "a.txt", "b.txt"}));
}

TEST(ParseDateTime, NoonAndMidnightInTwelveHourTime) {
    test::ScopedCountry country;
    struct Case {
        std::string_view text;
        int hour, minute;
    };
    // 12 is the special hour: 12:30P stays 12:30 while 12:30A becomes 0:30. For other hours "p"
    // adds 12, so 11:59p gives 23:59. An unknown letter costs the minutes, and 11:59x is read as
    // 11:00.
    for (const Case& c : {Case{"1-2-99 12:30P", 12, 30}, Case{"1-2-99 12:30A", 0, 30}, Case{"1-2-99 11:59p", 23, 59},
                          Case{"1-2-99 11:59pm", 23, 59}, Case{"1-2-99 11:59", 11, 59}, Case{"1-2-99 11:59x", 11, 0}}) {
        const host::CalendarTime time = core::UnpackTime(ParseDateTime(c.text));
        EXPECT_EQ(time.hour, c.hour) << c.text;
        EXPECT_EQ(time.minute, c.minute) << c.text;
    }
    // Zero is the result for text that is no date: here a time without its colon, then a day 32.
    EXPECT_EQ(ParseDateTime("1-2-99 1159"), 0u);
    EXPECT_EQ(ParseDateTime("32-1-99"), 0u);
}

}  // namespace
}  // namespace fileops
