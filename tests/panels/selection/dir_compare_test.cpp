/*
 * Compares two directory listings and checks which entries end up selected because the other side
 * has no equal one. The fixture writes two nearly equal trees; Compare scans both anew and runs a
 * DirCompare over them, leaving the lists and the answer in left, right and same. Other tests
 * build lists by hand, go through the dialog or cancel halfway. The result for whole trees is also
 * held against the system's diff program.
 */
#include "panels/selection/dir_compare.h"

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <random>
#include <set>

#include "core/text/letter_case.h"
#include "panels/drives/directory_scan.h"
#include "panels/selection/compare_dialog.h"
#include "tests/support/host/outside_program.h"
#include "tests/support/panels/panels_test.h"

namespace panels {
namespace {

using Names = std::vector<std::string>;

class DirCompareTest : public test::PanelsTest {
protected:
    // Each difference needs another criterion to be seen: "only.txt" has no counterpart,
    // "sized.txt" differs in size, "text.txt" in its last byte alone, and "other" only in a file
    // below it. The link "loop" leads back to its own directory, so a comparison that followed it
    // would not come to an end.
    DirCompareTest() {
        for (const char* side : {"left/", "right/"}) {
            drive.Write(std::string(side) + "same.txt", "equal");
            drive.Write(std::string(side) + "tree/deep/x", "equal");
            drive.Write(std::string(side) + "other/y", "equal");
            drive.MakeFifo(std::string(side) + "tree/pipe");
            drive.MakeLink(std::string(side) + "tree/loop", ".");
        }
        drive.Write("left/only.txt", "left");
        drive.Write("left/sized.txt", "1234");
        drive.Write("right/sized.txt", "12345");
        // This overwrites the equal copy from the loop above, so it has to come after it.
        drive.Write("left/other/y", "changed");
        drive.Write("left/text.txt", "abcd");
        drive.Write("right/text.txt", "abce");
        // One time for every entry, so that a second that passes while they are written makes no difference.
        const auto when = std::filesystem::file_time_type::clock::now() - std::chrono::hours(1);
        for (const char* side : {"left", "right"}) {
            for (const auto& entry : std::filesystem::recursive_directory_iterator(drive.HostPath(side))) {
                // Setting the time follows a link, so links are left out; what "loop" points to is
                // an entry with a turn of its own. The stamping comes last because writing a file
                // changes the time of its directory.
                if (!entry.is_symlink()) std::filesystem::last_write_time(entry.path(), when);
            }
        }
    }

    void Compare(CompareSettings settings) {
        // New scans replace both lists, so selections from an earlier call in the same test are
        // gone.
        left = ScanDirectory(OnC("left"), "*.*", SortMode::Name).files;
        right = ScanDirectory(OnC("right"), "*.*", SortMode::Name).files;
        DirCompare compare(settings);
        same = compare.CompareLists(right, left);
    }

    TFileRecList left;
    TFileRecList right;
    bool same = false;
};

TEST_F(DirCompareTest, EntriesWithoutAnEqualCounterpartAreSelectedOnBothSides) {
    // The default settings look neither at contents nor into directories: "text.txt", "other" and
    // "tree" count as equal here.
    Compare({});
    EXPECT_FALSE(same);
    EXPECT_EQ(SelectedNamesOf(left), (Names{"only.txt", "sized.txt"}));
    EXPECT_EQ(SelectedNamesOf(right), (Names{"sized.txt"}));
}

// Found files hold a name once for each directory: any of them that is equal will do.
TEST_F(DirCompareTest, ANameThatAListHoldsTwiceFindsTheEqualOne) {
    drive.Write("a/n.txt", "1");
    drive.Write("b/n.txt", "22");
    drive.Write("c/n.txt", "3");
    TFileRecList one;
    one.Append(NewFileRecByName(OnC("a\\n.txt")));
    TFileRecList found;
    // The unequal file, two bytes long, comes first, so a search that stopped at the first record
    // of that name would miss the equal one behind it. "1" and "3" pass as equal because the
    // contents are not read.
    for (const char* path : {"b\\n.txt", "c\\n.txt"}) found.Append(NewFileRecByName(OnC(path)));
    EXPECT_FALSE(DirCompare({}).CompareLists(one, found));
    EXPECT_TRUE(SelectedNamesOf(one).empty());
    EXPECT_FALSE(found.At(1)->selected);
    EXPECT_TRUE(found.At(0)->selected);
}

// Lists in any order, against each other in any other: each name is looked up from where the last one was found.
TEST(DirCompareOrderTest, TheOrderOfEitherListChangesNothing) {
    enum class Order { ByName, Reversed, Shuffled };
    struct Row {
        Order left;
        Order right;
        bool fat;  // the right side in upper case, with 8.3 names
    };
    const Row rows[] = {{Order::ByName, Order::ByName, false},   {Order::ByName, Order::Reversed, false},
                        {Order::Reversed, Order::ByName, false}, {Order::Shuffled, Order::ByName, false},
                        {Order::ByName, Order::Shuffled, false}, {Order::Reversed, Order::Shuffled, true},
                        {Order::Shuffled, Order::Reversed, true}};
    constexpr int kNames = 399;  // so that the last name is on both sides, and a walk from the end finds it first
    const auto name = [](int number, bool upper) {
        const char* extensions[] = {"txt", "c", "h"};
        // Adding 1000 gives every number four digits, so the order by name is the order by number.
        std::string text = "f" + std::to_string(1000 + number) + "." + extensions[number % 3];
        return upper ? core::UpStrCopy(text) : text;
    };
    const auto list = [&](Order order, bool upper, auto holds, auto size) {
        std::vector<int> numbers;
        for (int number = 0; number < kNames; ++number) {
            if (holds(number)) numbers.push_back(number);
        }
        if (order == Order::Reversed) std::ranges::reverse(numbers);
        // The fixed seed gives the same order on every run, so a failure can be repeated.
        if (order == Order::Shuffled) std::ranges::shuffle(numbers, std::mt19937(17));
        TFileRecList files;
        for (const int number : numbers) {
            const std::string shortName = upper ? name(number, true) : std::string();
            files.Append(NewFileRecFromSearch(name(number, upper), shortName, size(number), 0, {}, SharePath("C:\\")));
        }
        return files;
    };
    const auto sorted = [](Names names) {
        std::ranges::sort(names);
        return names;
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(static_cast<int>(row.left) * 10 + static_cast<int>(row.right));
        // Multiples of 7 are missing on the left and multiples of 5 on the right, and multiples of
        // 11 are one byte larger on the right. So 7 is selected on the right, 5 on the left, 11 on
        // both sides, and 35 is in neither list.
        TFileRecList left = list(
            row.left, false, [](int n) { return n % 7 != 0; }, [](int n) { return n; });
        TFileRecList right = list(
            row.right, row.fat, [](int n) { return n % 5 != 0; }, [](int n) { return n + (n % 11 == 0); });
        EXPECT_FALSE(DirCompare({}).CompareLists(left, right));
        Names leftDiffers;
        Names rightDiffers;
        for (int number = 0; number < kNames; ++number) {
            const bool inLeft = number % 7 != 0;
            const bool inRight = number % 5 != 0;
            const bool equal = inLeft && inRight && number % 11 != 0;
            if (inLeft && !equal) leftDiffers.push_back(name(number, false));
            if (inRight && !equal) rightDiffers.push_back(name(number, row.fat));
        }
        // Selected names come in the order of their list, which differs from row to row, so both
        // sides are sorted before they are compared.
        EXPECT_EQ(sorted(test::PanelsTest::SelectedNamesOf(left)), sorted(leftDiffers));
        EXPECT_EQ(sorted(test::PanelsTest::SelectedNamesOf(right)), sorted(rightDiffers));
    }
}

// What `diff -rq` finds different, by the first name below one side.
Names DiffersByDiff(std::string_view hostRoot, const std::string& side) {
    // diff ends with status 1 when it finds differences, and "true" hides that from the shell's
    // caller. Without --no-dereference it would follow the link "loop".
    const std::string report = test::RunShell("diff -rq --no-dereference left right; true", hostRoot);
    const std::string onlyHere = "Only in " + side + ": ";
    std::set<std::string> names;
    for (std::size_t start = 0, end; start < report.size(); start = end + 1) {
        end = std::min(report.find('\n', start), report.size());
        const std::string line = report.substr(start, end - start);
        // A line has one of two forms. "Only in left: only.txt" gives the name after the prefix,
        // while "Files left/other/y and right/other/y differ" is cut after "left/" and ends at the
        // next slash, giving "other". The set then keeps one "other" however many files differ
        // below it.
        std::size_t at = line.starts_with(onlyHere) ? onlyHere.size() : line.find(side + '/');
        if (at == std::string::npos) continue;
        if (!line.starts_with(onlyHere)) at += side.size() + 1;
        names.insert(line.substr(at, line.find_first_of("/ ", at) - at));
    }
    return {names.begin(), names.end()};
}

TEST_F(DirCompareTest, ComparingWholeTreesByContentsAgreesWithDiff) {
    Compare({.criteria = {CompareCriterion::Size, CompareCriterion::Contents, CompareCriterion::Directories}});
    Names leftNames = SelectedNamesOf(left);
    // The scan puts directories first, while the names from diff come out of a set in plain byte
    // order.
    std::sort(leftNames.begin(), leftNames.end());
    Names rightNames = SelectedNamesOf(right);
    std::sort(rightNames.begin(), rightNames.end());
    // A FIFO can be compared with nothing, so "tree" differs too.
    EXPECT_EQ(leftNames, (Names{"only.txt", "other", "sized.txt", "text.txt", "tree"}));
    const std::string root = drive.HostPath();
    EXPECT_EQ(DiffersByDiff(root, "left"), leftNames);
    EXPECT_EQ(DiffersByDiff(root, "right"), rightNames);
}

TEST_F(DirCompareTest, UnselectingTheDifferencesKeepsTheRest) {
    left = ScanDirectory(OnC("left"), "*.*", SortMode::Name).files;
    // Everything but the parent starts out selected on the left, so what the comparison takes away
    // can be seen; "only.txt" and "sized.txt" go.
    for (const FileRecPtr& rec : left) rec->selected = !rec->IsParent();
    right = ScanDirectory(OnC("right"), "*.*", SortMode::Name).files;
    DirCompare(CompareSettings{.unselectDiffering = true}).CompareLists(right, left);
    EXPECT_EQ(SelectedNamesOf(left), (Names{"other", "tree", "same.txt", "text.txt"}));
}

TEST_F(DirCompareTest, AMaskLeavesOtherNamesAlone) {
    Compare({.mask = "s*"});
    // "same.txt" fits the mask but is equal, and "only.txt" differs but does not fit.
    EXPECT_EQ(SelectedNamesOf(left), (Names{"sized.txt"}));
}

TEST_F(DirCompareTest, OnlyTellingMarksNothing) {
    Compare({.stopAtFirst = true});
    EXPECT_FALSE(same);
    EXPECT_EQ(SelectedNamesOf(left), Names{});
    drive.Write("right/only.txt", "left");
    drive.Write("right/sized.txt", "1234");
    // The files just written have new times, so Time is left out of the criteria here and below.
    Compare({.criteria = {CompareCriterion::Size, CompareCriterion::Contents, CompareCriterion::Directories},
             .stopAtFirst = true});
    EXPECT_FALSE(same);  // other/y and text.txt still differ
    drive.Write("right/other/y", "changed");
    drive.Write("right/text.txt", "abcd");
    // Contents must be left out for an equal result, because the FIFO in "tree" never compares
    // equal by contents. Size is enough to look through the directories.
    Compare({.criteria = {CompareCriterion::Size, CompareCriterion::Directories}, .stopAtFirst = true});
    EXPECT_TRUE(same);
}

TEST_F(DirCompareTest, TheDialogAsksWhatToCompareAndTellsWhetherTheyDiffer) {
    left = ScanDirectory(OnC("left"), "*.*", SortMode::Name).files;
    right = ScanDirectory(OnC("right"), "*.*", SortMode::Name).files;
    ExpectShown("Compare the panels").Press("Enter");
    CompareWithList(left, right);
    EXPECT_EQ(SelectedNamesOf(left), (Names{"only.txt", "sized.txt"}));

    // The answer to the dialog is set up before the call that shows it. This time the differences
    // are only told in a message, and the selection from the first run stays as it was.
    ExpectShown("Compare the panels").Press("Alt+O Enter");
    ExpectMessage("The directories differ");
    CompareWithList(left, right);
    EXPECT_EQ(SelectedNamesOf(left), (Names{"only.txt", "sized.txt"}));
}

TEST_F(DirCompareTest, ACancelInADirectoryStopsTheWholeComparison) {
    left = ScanDirectory(OnC("left"), "*.*", SortMode::Name).files;
    right = ScanDirectory(OnC("right"), "*.*", SortMode::Name).files;
    bool stopped = false;
    int askedAfterwards = 0;
    DirCompare compare({.criteria = {CompareCriterion::Directories}}, [&](const TFileRec& rec) {
        // Counting comes before the flag is set, so the call that cancels is not counted, only
        // calls after it. The cancel happens two levels down, at "x" in "tree/deep", and has to
        // end the comparison at every level above.
        askedAfterwards += stopped;
        stopped |= rec.Directory().ends_with("deep");
        return stopped;
    });
    EXPECT_FALSE(compare.CompareLists(right, left));
    EXPECT_TRUE(stopped);
    EXPECT_TRUE(compare.Cancelled());
    EXPECT_EQ(askedAfterwards, 0);
}

}  // namespace
}  // namespace panels
