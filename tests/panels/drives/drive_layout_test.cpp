/*
 * Draws file records through TDrive and compares the cells with pictures of the expected columns.
 * Line passes '|' as the separator, so the edge of a column is visible in the text. The offsets
 * are tied to the layout chosen by the third constructor argument: a column that changes its width
 * there moves the substr positions of the tests too.
 */
#include <string>

#include "core/time/dates.h"
#include "panels/drives/drive.h"
#include "tests/support/core/scoped_country.h"
#include "tests/support/panels/panels_test.h"

namespace panels {
namespace {

using core::TimeFormat;
using host::FileAttr;

constexpr char kSeparator = '|';
constexpr int kCurrentDrive = 0;

class DriveLayoutTest : public test::PanelsTest {
protected:
    // The cells of one panel line, from the first.
    static std::string Line(const TDrive& drive, const TFileRec& rec, int width) {
        tui::TDrawBuffer line;
        drive.FormatItem(line, rec, {}, {kSeparator, 0});
        std::string text;
        for (int x = 0; x < width; ++x) text += line[x].ch;
        return text;
    }

    static FileRecPtr File(std::int64_t size) {
        return NewFileRecFromSearch("a.txt", {}, size, 0, {}, SharePath("C:\\dir"));
    }
    static FileRecPtr Directory() { return NewFileRecFromSearch("sub", {}, 0, 0, FileAttr::Directory, {}); }
};

TEST_F(DriveLayoutTest, AWideNameComesAfterTheSizeAndTheColumnFillsThePanel) {
    TDrive drive(kCurrentDrive, nullptr, 7);
    EXPECT_TRUE(drive.IsFullWidth());
    EXPECT_EQ(drive.GetItemWidth(), kMaxItemWidth);
    // Ten cells of right-aligned size, one separator and five cells of name make up the 16.
    EXPECT_EQ(Line(drive, *File(5), 16), "         5|a.txt");
}

TEST_F(DriveLayoutTest, TwelveHourTimeTakesACellFromTheSize) {
    TDrive drive(kCurrentDrive, nullptr, 2);
    for (const auto& [format, size] :
         {std::pair{TimeFormat::Hours24, "     1,234|"}, {TimeFormat::Hours12, "    1,234|"}}) {
        const test::ScopedCountry country({.timeFormat = format});
        const std::string line = Line(drive, *File(1234), 60);
        EXPECT_EQ(line.substr(19, std::string(size).size()), size) << line;
        // The sum stays 26 in both formats. With 24 hours it is 10 for the size, 8 for the date, 5
        // for the time and 3 separators; with 12 hours the cell that the size loses goes to the
        // time.
        EXPECT_EQ(drive.GetInfoColumnsWidth(), 26);
    }
}

TEST_F(DriveLayoutTest, ADirectoryShowsItsSizeOnlyOnceItWasCounted) {
    TDrive drive(kCurrentDrive, nullptr, 2);
    const FileRecPtr dir = Directory();
    EXPECT_EQ(Line(drive, *dir, 30).substr(19, 11), "     <DIR>|");
    // The size is zero before and after, so the flag alone decides between <DIR> and the number.
    dir->sizeCounted = true;
    EXPECT_EQ(Line(drive, *dir, 30).substr(19, 11), "         0|");
}

// The ".." of a list of found files is made up, and has no date; the ".." of a directory has that of the directory.
TEST_F(DriveLayoutTest, AParentWithoutADateShowsBlanksWhereTheDateWouldBe) {
    TDrive drive(kCurrentDrive, nullptr, 2);
    const FileRecPtr madeUp = NewParentRec(SharePath("C:\\dir"));
    const FileRecPtr dated = NewParentRec(SharePath("C:\\dir"));
    dated->time = TFileRecTime::FromPacked(core::PackTime({2024, 3, 9, 14, 5, 0}));
    const std::tuple<FileRecPtr, const char*, const char*> cases[] = {{madeUp, "        |     | ", "               "},
                                                                      {dated, " 9-03-24|14:05| ", "  9-03-24 14:05"}};
    for (const auto& [rec, columns, info] : cases) {
        // Cells 30 to 45 hold the date, the time, their separators and one blank. The undated
        // parent keeps the separators, so the columns still line up.
        EXPECT_EQ(Line(drive, *rec, 46).substr(30), columns);
        tui::TDrawBuffer line;
        drive.FormatInfoLine(line, {}, *rec);
        std::string text;
        for (int x = 23; x < 38; ++x) text += line[x].ch;
        EXPECT_EQ(text, info);
    }
}

}  // namespace
}  // namespace panels
