/*
 * Checks how a disc is identified and how its title and programme files are named, parsed and
 * written. The id is a checksum of the track entries and gives both files their name. The parsers
 * take the disc's track count and drop lines that do not fit it.
 */
#include "desk/cdplayer/cd_titles.h"

#include "core/streams/crc32.h"
#include "tests/support/app/app_test.h"

namespace desk {
namespace {

TEST(CdTitles, TheDiscIdIsTheCrcOfTheTrackEntries) {
    const TrackEntry tracks[] = {{{0, 2, 0}, 0}, {{10, 20, 4}, 0}};
    // An entry adds five bytes: the start as frame, second and minute, then two more that are zero
    // here.
    const std::uint8_t bytes[] = {0, 2, 0, 0, 0, 10, 20, 4, 0, 0};
    EXPECT_EQ(CdDiscId(tracks), core::UpdateCrc32(0, bytes));
    const TrackEntry same[] = {{{0, 2, 0}, 0}, {{10, 20, 4}, 0}};
    EXPECT_EQ(CdDiscId(same), CdDiscId(tracks));
    EXPECT_EQ(CdTitleFile("C:\\qv\\", 0xABCDEF01), "C:\\qv\\CD\\ABCDEF01.CD");
    EXPECT_EQ(CdProgrammeFile("C:\\qv\\", 1), "C:\\qv\\CD\\00000001.TRK");
}

TEST(CdTitles, TitleLinesAndTheirChecks) {
    const std::vector<std::string> lines{"tItLe:Greatest hits", "01: First ; a comment",
                                         " 2:Second",           "3:too short",
                                         "02:Second, again",    "00:none",
                                         "99:beyond the disc",  "",
                                         "something else"};
    // The keyword may be in any case. Track 2 has two lines and the later one stands; "3:" lacks
    // the second digit place, so track 3 stays empty; 00 and 99 are outside the three tracks.
    const CdTitles titles = ParseTitleLines(lines, 3);
    EXPECT_EQ(titles.discTitle, "Greatest hits");
    ASSERT_EQ(titles.trackTitles.size(), 3U);
    EXPECT_EQ(titles.trackTitles[0], "First ; a comment");
    // The stored title keeps its comment; it is cut off at the semicolon for display, which leaves
    // the blank before it.
    EXPECT_EQ(ShownTitle(titles.trackTitles[0]), "First ");
    EXPECT_EQ(titles.trackTitles[1], "Second, again");
    EXPECT_EQ(titles.trackTitles[2], "");
    EXPECT_EQ(TitleTemplate("", 2), (std::vector<std::string>{"TITLE:", "01:", "02:"}));
}

TEST(CdTitles, ProgrammesKeepRepeatsAndDropWhatTheDiscLacks) {
    const std::vector<std::string> lines{"2", "0", "100", "2", "x", "", "5", "1"};
    EXPECT_EQ(ParseProgrammeLines(lines, 4), (std::vector<int>{2, 2, 1}));
    const std::vector<int> programme{3, 1, 3};
    EXPECT_EQ(ParseProgrammeLines(ProgrammeLines(programme), 3), programme);
}

class CdFiles : public test::AppTest {};

TEST_F(CdFiles, TitleAndProgrammeFilesComeBack) {
    const std::string path = CdProgrammeFile("Z:\\", 0x1234);
    // A missing file reads as no lines, not as a failure.
    EXPECT_TRUE(ReadCdLines(path).empty());
    const std::vector<std::string> lines{"3", "1"};
    ASSERT_TRUE(WriteCdLines(path, lines));
    EXPECT_EQ(ReadCdLines(path), lines);
}

}  // namespace
}  // namespace desk
