/*
 * Checks the way from bytes to rows and back. A splitter is fed chunks of any size and gives its
 * rows on Finish, and it also tells which line end was the most common. TextLinesToBytes writes
 * the rows with a given line end and can join cut lines again. Further tests cover tabs in both
 * directions and a load that runs out of memory.
 */
#include "editor/text/text_file.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/host/little_memory.h"
#include "tests/support/host/temp_drive.h"

namespace editor {
namespace {

TLineList Split(std::string_view bytes, TextLoadOptions options = {}, std::size_t chunk = 4096) {
    TLineSplitter splitter(options);
    // Cuts the input at fixed offsets whatever stands there, so a pair of line end characters can
    // be parted between two calls of Feed.
    for (std::size_t start = 0; start < bytes.size(); start += chunk) {
        const std::string_view piece = bytes.substr(start, chunk);
        splitter.Feed({reinterpret_cast<const std::uint8_t*>(piece.data()), piece.size()});
    }
    return splitter.Finish();
}

std::vector<std::string> Texts(const TLineList& lines) {
    std::vector<std::string> texts;
    for (std::int32_t index = 0; index < lines.Count(); ++index) texts.push_back(lines.At(index).text);
    return texts;
}

TEST(TextFileTest, LinesGoBackAsTheyCame) {
    struct Case {
        std::string bytes;
        LineEndStyle style;
    };
    const std::vector<Case> cases{
        {"a\r\nb", LineEndStyle::CrLf},          {"a\r\nb\r\n", LineEndStyle::CrLf},
        {"one\ttwo\nthree\n", LineEndStyle::Lf}, {"x\ry\r", LineEndStyle::Cr},
        {"p\n\rq", LineEndStyle::LfCr},          {"\xD0\x9F\xD1\x80\xD0\xB8 utf-8\n", LineEndStyle::Lf},
    };
    for (const Case& c : cases) {
        TLineSplitter splitter({});
        splitter.Feed({reinterpret_cast<const std::uint8_t*>(c.bytes.data()), c.bytes.size()});
        const TLineList lines = splitter.Finish();
        EXPECT_EQ(splitter.MostCommonLineEnd(), c.style) << c.bytes;
        EXPECT_EQ(TextLinesToBytes(lines, {.lineEnd = c.style}), c.bytes);
    }
}

TEST(TextFileTest, TiesGoToCrLfAndATextWithoutLineEndsHasNone) {
    std::string bytes;
    // Ten line ends of each kind, so neither has the majority.
    for (int i = 0; i < 10; ++i) bytes += "a\r\nb\n";
    TLineSplitter splitter({});
    splitter.Feed({reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()});
    splitter.Finish();
    EXPECT_EQ(splitter.MostCommonLineEnd(), LineEndStyle::CrLf);
    TLineSplitter none({});
    none.Feed({reinterpret_cast<const std::uint8_t*>("abc"), 3});
    none.Finish();
    EXPECT_EQ(none.MostCommonLineEnd(), LineEndStyle::Undecided);
}

TEST(TextFileTest, APairAcrossAChunkBorderEndsOneLine) {
    for (const std::string_view end : {"\r\n", "\n\r"}) {
        std::string bytes;
        while (bytes.size() < 4095) bytes += bytes.size() % 50 == 49 ? '\n' : 'x';
        // The text before has 4095 bytes, so the first character of the pair is the last byte of a
        // 4096-byte chunk and the second one opens the next chunk.
        bytes += end;
        bytes += "tail\n\n";
        const std::int32_t whole = Split(bytes, {}, bytes.size()).Count();
        // 81 line ends in the filling, the pair, and two after "tail" make 84, and the empty row
        // behind the last one is the 85th. Taking the pair for two line ends would give 86.
        EXPECT_EQ(whole, 85);
        EXPECT_EQ(Split(bytes, {}, 4096).Count(), whole);
        EXPECT_EQ(Split(bytes, {}, 1).Count(), whole);
    }
}

TEST(TextFileTest, ALongLineIsCutAndJoinedAgainExactly) {
    std::string line(253, 'a');
    line += "  ";  // blanks at the cut stay with the piece
    line += std::string(345, 'b');
    const std::string bytes = line + "\nnext";
    const TLineList kept = Split(bytes, {.keepCutPieces = true});
    // The line has 253 + 2 + 345 = 600 characters and fills three pieces, and "next" is the fourth
    // row. The first piece ends with one of the two blanks and the second starts with the other.
    ASSERT_EQ(kept.Count(), 4);
    EXPECT_EQ(kept.At(0).text.size(), 254u);
    EXPECT_TRUE(kept.At(0).continues);
    EXPECT_EQ(TextLinesToBytes(kept, {.lineEnd = LineEndStyle::Lf}), bytes);
    // Each of the two cuts now gets a line end, hence two more bytes.
    EXPECT_EQ(TextLinesToBytes(kept, {.lineEnd = LineEndStyle::Lf, .recombineLongLines = false}).size(),
              bytes.size() + 2);

    // A line of exactly 254 characters is no piece.
    const std::string exact = std::string(254, 'c') + "\nd";
    // If a full row were flagged as soon as it reached 254 characters, "d" would be joined to it
    // on saving.
    EXPECT_EQ(TextLinesToBytes(Split(exact, {.keepCutPieces = true}), {.lineEnd = LineEndStyle::Lf}), exact);
}

TEST(TextFileTest, TabsExpandToTheirStopsOnlyWhenAsked) {
    EXPECT_EQ(Texts(Split("a\tb")), std::vector<std::string>{"a\tb"});
    // The "a" fills column 0, so seven blanks lead to the stop at column 8.
    EXPECT_EQ(Texts(Split("a\tb", {.tabSize = 8})), std::vector<std::string>{"a       b"});
    EXPECT_EQ(Texts(Split("\tb", {.tabSize = 8})), std::vector<std::string>{"        b"});
    // A size beyond a line's length puts its one stop past the cut, and never divides by nothing.
    EXPECT_EQ(Split("a\tb", {.tabSize = 256, .keepCutPieces = true}).At(0).text.size(), 254u);
}

TEST(TextFileTest, AFileTooLargeForTheMemoryLeftFailsToLoad) {
    if (!test::kAddressSpaceCanRunOut) GTEST_SKIP() << "the heap has no limit to run into here";
    test::TempDrive drive;
    std::string text;
    for (int line = 0; line < 100'000; ++line) text += std::to_string(line) + " of many lines of text\n";
    drive.Write("big.txt", text);
    // This style runs the test again from its start in a new process, so the drive and the file
    // are made there as well.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const auto refused = [] {
        const TLoadResult loaded = LoadTextFile("C:\\big.txt", {}, CodePageChoice::Dos);
        return loaded.end == LoadEnd::Failed && loaded.error == host::DosError::OutOfMemory;
    };
    // The little memory is left in a child process, where it cannot disturb the other tests. The
    // child answers through its exit code.
    EXPECT_EXIT(test::RunWithLittleMemoryLeft(refused), testing::ExitedWithCode(0), "");
}

TEST(TextFileTest, CompressingTabsReplacesBlankRunsThatEndAGroup) {
    EXPECT_EQ(CompressLineTabs(std::string(16, ' ') + "x", 8), "\t\tx");
    // The two blanks fill columns 6 and 7 and end at a stop, so one tab takes their place.
    EXPECT_EQ(CompressLineTabs("abcdef  x", 8), "abcdef\tx");
    // A single blank before the stop stays a blank, as a tab would save nothing.
    EXPECT_EQ(CompressLineTabs("abcdefg x", 8), "abcdefg x");
    EXPECT_EQ(CompressLineTabs("a       b", 8), "a\tb");
}

}  // namespace
}  // namespace editor
