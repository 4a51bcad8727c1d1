/*
 * Scans one directory of awkward names on the test drive and checks what ScanDirectory returns:
 * order, filtering, hidden entries, totals and failure. The fixture's constructor creates the
 * entries, and ExpectedNames derives the full listing from the same table, so a name added to the
 * table reaches both. The filter test and the root test spell their lists out and must be kept in
 * step by hand. The last test scans nothing and checks FormatTotalsText alone.
 */
#include "panels/drives/directory_scan.h"

#include <algorithm>

#include "core/files/drive_settings.h"
#include "host/text/names.h"
#include "tests/support/panels/panels_test.h"

namespace panels {
namespace {

using Names = std::vector<std::string>;

class DirectoryScanTest : public test::PanelsTest {
protected:
    // What users name their files, and what else a directory can hold.
    static constexpr std::array kHostNames{
        "a.c",
        "b.c",
        "report_2023.txt",
        "report_2024.txt",
        "File",
        "file",
        ".profile",
        "foo.",
        "a\\b",
        "x?y",
        "привет.txt",
        "café",
        "中文.doc",
        "bad\xff\xfename",
        "fifo",
        "dangling",
    };

    DirectoryScanTest() {
        for (const char* name : kHostNames) {
            if (std::string_view(name) == "fifo") {
                drive.MakeFifo("dir/fifo");
            } else if (std::string_view(name) == "dangling") {
                drive.MakeLink("dir/dangling", "nowhere");
            } else {
                // Each file's content is its own name, so its size is the name's length in bytes;
                // the filter test counts on that.
                drive.Write("dir/" + std::string(name), name);
            }
        }
        drive.MakeDirectory("dir/sub");
        // The setting is global, and googletest builds the fixture anew for each test, so a test
        // may turn it off without affecting the next one here.
        core::GetDriveSettings().showHidden = true;
    }

    static Names ExpectedNames() {
        Names names{"..", "sub"};
        for (const char* name : kHostNames) names.push_back(host::ToProgramName(name));
        std::sort(names.begin(), names.end());
        return names;
    }
};

TEST_F(DirectoryScanTest, EverySortModeListsEveryEntryOnceWithOneParentFirst) {
    for (SortMode mode :
         {SortMode::Unsorted, SortMode::Name, SortMode::LongName, SortMode::Extension, SortMode::LongExtension,
          SortMode::Size, SortMode::Date, SortMode::Description, SortMode::Group}) {
        const ScannedDirectory scan = ScanDirectory(OnC("dir"), "*.*", mode);
        ASSERT_TRUE(scan.status) << int(mode);
        Names names = NamesOf(scan.files);
        ASSERT_FALSE(names.empty());
        // The parent's place has to be checked before the sort below, which destroys the scanned
        // order. Sorting keeps duplicates, so an entry listed twice still makes the comparison
        // fail.
        EXPECT_EQ(names.front(), "..") << int(mode);
        std::sort(names.begin(), names.end());
        EXPECT_EQ(names, ExpectedNames()) << int(mode);
        // In the other six modes the only real directory comes right after the parent, ahead of
        // the files.
        if (mode != SortMode::Unsorted && mode != SortMode::Size && mode != SortMode::Date) {
            EXPECT_EQ(scan.files.At(1)->longName, "sub") << int(mode);
        }
    }
}

TEST_F(DirectoryScanTest, NamesThatDifferOnlyInCaseOrNumberKeepTheirOrder) {
    const ScannedDirectory scan = ScanDirectory(OnC("dir"), "*.*", SortMode::Name);
    const Names names = NamesOf(scan.files);
    const auto place = [&](std::string_view name) {
        return std::find(names.begin(), names.end(), name) - names.begin();
    };
    EXPECT_LT(place("File"), place("file"));
    EXPECT_LT(place("report_2023.txt"), place("report_2024.txt"));
}

TEST_F(DirectoryScanTest, HiddenEntriesFollowTheSetting) {
    core::GetDriveSettings().showHidden = false;
    const Names names = NamesOf(ScanDirectory(OnC("dir"), "*.*", SortMode::LongName).files);
    EXPECT_EQ(std::count(names.begin(), names.end(), ".profile"), 0);
    // The parent entry stays, although its name starts with a dot as that of .profile does.
    EXPECT_EQ(std::count(names.begin(), names.end(), ".."), 1);
}

TEST_F(DirectoryScanTest, AFilterHidesFilesButNoDirectory) {
    const ScannedDirectory scan = ScanDirectory(OnC("dir"), "*.txt;-*2023*", SortMode::LongName);
    EXPECT_EQ(NamesOf(scan.files), (Names{"..", "sub", "report_2024.txt", host::ToProgramName("привет.txt")}));
    EXPECT_EQ(scan.fileCount, 2);
    // 15 bytes plus 16, since each of the six Cyrillic letters takes two bytes in UTF-8.
    EXPECT_EQ(scan.totalSize, std::string_view("report_2024.txt").size() + std::string_view("привет.txt").size());
}

TEST_F(DirectoryScanTest, ARootHasNoParentAndASubdirectoryExactlyOne) {
    EXPECT_EQ(NamesOf(ScanDirectory(OnC(), "*.*", SortMode::Name).files), (Names{"dir"}));
    EXPECT_EQ(NamesOf(ScanDirectory(OnC("dir\\sub"), "*.*", SortMode::Unsorted).files), (Names{".."}));
}

TEST_F(DirectoryScanTest, AnUnreadableDirectoryIsAnErrorAndNotEmpty) {
    const ScannedDirectory scan = ScanDirectory(OnC("missing"), "*.*", SortMode::Name);
    EXPECT_FALSE(scan.status);
    // An empty subdirectory gives this same list, so only the status tells a failed scan from an
    // empty one.
    EXPECT_EQ(NamesOf(scan.files), (Names{".."}));
}

TEST_F(DirectoryScanTest, TheTotalsSpeakOfOneFileAndOneByteInTheSingular) {
    struct Case {
        std::int64_t entries;
        std::int64_t files;
        std::int64_t bytes;
        const char* text;
    };
    // "No files" needs zero entries: a single entry that is no file, such as a directory, already
    // gives the full line with zeros.
    for (const Case& each :
         {Case{0, 0, 0, "No files"}, Case{1, 0, 0, "Total: ~0~ files with ~0~ bytes"},
          Case{2, 1, 1, "Total: ~1~ file with ~1~ byte"}, Case{9, 3, 1024, "Total: ~3~ files with ~1,024~ bytes"}}) {
        EXPECT_EQ(FormatTotalsText(each.entries, each.files, each.bytes), each.text);
    }
}

}  // namespace
}  // namespace panels
