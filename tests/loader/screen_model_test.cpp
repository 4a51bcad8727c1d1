/*
 * Feeds terminal output to a ScreenModel of ten columns and six rows and checks the cells of its
 * snapshot, the last line of a message and the input modes left set. Shown turns a snapshot into
 * one string, so that a whole screen can be compared at once.
 */
#include "loader/screen/screen_model.h"

#include <gtest/gtest.h>

#include <random>

namespace loader {
namespace {

constexpr host::ScreenSize kSize{10, 6};

// The rows without their trailing blanks, each ended by "|".
std::string Shown(ScreenModel& model) {
    const host::ScreenImage image = model.Snapshot();
    std::string text;
    for (int y = 0; y < image.size.height; ++y) {
        for (const host::Cell cell : image.Row(y)) text += cell.ch;
        // On a blank row the search stops at the "|" of the row before. On a blank first row it
        // finds nothing, and npos + 1 wraps to 0, which clears the text.
        text.erase(text.find_last_not_of(' ') + 1);
        text += '|';
    }
    return text;
}

TEST(ScreenModel, FollowsOutputHoweverItIsCut) {
    // Output starts on row 4, counted from 0, and scrolls there: after "one\r\ntwo\r\n" the words
    // are on rows 2 and 3. A full row wraps when the next character comes, so ten digits and a
    // line end take one row, not two. A wide character without a code becomes "?" and a blank, a
    // stray byte a single "?".
    const struct {
        std::string_view output;
        std::string_view shown;
    } cases[] = {
        {"one\r\ntwo\r\n", "||one|two|||"},
        {"0123456789\r\n", "|||0123456789|||"},
        {"0123456789ab\r\n", "||0123456789|ab|||"},
        {"10%\r99%\b\b\x1b[K\r\n", "|||9|||"},
        {"a\tb\r\n", "|||a       b|||"},
        {"old\x1b[H\x1b[2J\x1b[3Jnew\r\n", "new||||||"},
        {"abcd\x1b[2G\x1b[P\x1b[2@\r\n", "|||a  cd|||"},
        {"\x1b]0;title\x07\x1bPpicture\x1b\\\x1b(Bx\r\n", "|||x|||"},
        {"a\x1b[?1049h\x1b[Hpager\r\n\x1b[?1049lb\r\n", "|||ab|||"},
        {"\x1b[H1\r\n2\r\n3\x1b[1;2r\x1b[2H\n", "2||3||||"},
        {"я─漢\xFFz\r\n", "|||\xEF\xC4? ?z|||"},
    };
    for (const auto& [output, shown] : cases) {
        ScreenModel whole(kSize);
        whole.Feed(output);
        EXPECT_EQ(Shown(whole), shown);

        ScreenModel piecewise(kSize);
        // Cuts every escape sequence and UTF-8 character apart, so the model has to keep its state
        // from one Feed to the next.
        for (const char& byte : output) piecewise.Feed({&byte, 1});
        EXPECT_EQ(Shown(piecewise), shown);
    }
}

TEST(ScreenModel, BringsColoursDownToSixteen) {
    ScreenModel model(kSize);
    model.Feed("\x1b[H\x1b[1;34ma\x1b[0;7mb\x1b[m\x1b[38;5;196;44mc\x1b[0;38;2;0;170;0md\x1b[39me");
    const host::ScreenImage image = model.Snapshot();
    // The high four bits are the background, the low four the foreground. ANSI numbers red 1 and
    // blue 4, these attributes the other way round: bold 34 gives 0x09, and red on 44 gives 0x14.
    const std::uint8_t wanted[] = {0x09, 0x70, 0x14, 0x02, 0x07};
    for (std::size_t x = 0; x < std::size(wanted); ++x) EXPECT_EQ(image.Row(0)[x].attr, wanted[x]) << x;
}

TEST(ScreenModel, KeepsTheLatestOutputOverAResize) {
    ScreenModel model(kSize);
    model.Feed("one\r\ntwo\r\nthree\r\n");
    // Narrowing cuts "three" to "thre" and pushes "one" off the top. Growing again brings neither
    // back.
    model.Resize({4, 4});
    EXPECT_EQ(Shown(model), "two|thre|||");
    model.Resize({6, 5});
    EXPECT_EQ(Shown(model), "|two|thre|||");
    EXPECT_EQ(model.LastLine(0), "thre");
}

TEST(ScreenModel, TheLastLineTakesTheRowsThatItWasWrappedOnto) {
    // The 27 characters fill rows of 10, 10 and 7 and come back as one line, while ten digits
    // ended by a line end are not joined to "next". Overwriting "abc" with "done" breaks its tie
    // to the row above. The last line is where output was last printed, even if that is the top
    // row, as with "z".
    const struct {
        std::string_view output;
        std::string_view lastLine;
    } cases[] = {
        {"zip: cannot open\r\n", "zip: cannot open"},
        {"first\r\n0123456789abcdefghijklmnopq\r\n", "0123456789abcdefghijklmnopq"},
        {"0123456789\r\nnext\r\n", "next"},
        {"0123456789abc\r\n\x1b[A\rdone\x1b[K\r\n", "done"},
        {"0123456789ab\r\n\x1b[Hz", "z"},
    };
    for (const auto& [output, lastLine] : cases) {
        ScreenModel model(kSize);
        model.Feed(output);
        EXPECT_EQ(model.LastLine(0), lastLine) << output;
    }
}

TEST(ScreenModel, AMessageBrokenIntoIndentedLinesIsTakenWhole) {
    const struct {
        std::string_view before;  // Printed before the step.
        std::string_view output;
        std::string_view lastLine;
    } cases[] = {
        {"", "x\r\nab: no\r\n  more\r\n", "ab: no more"},
        {"", "ab: 0123456789\r\n  more\r\n", "ab: 0123456789 more"},
        {"", "\r\n  one\r\n  two\r\n", "two"},       // no first line to join them to
        {"", "h\r\n a\r\n b\r\n c\r\n d\r\n", "d"},  // more lines than a message is given
        {"C:\\>run\r\n", "  late\r\n", "late"},      // the line above is not the step's
    };
    for (const auto& [before, output, lastLine] : cases) {
        ScreenModel model(kSize);
        model.Feed(before);
        // Taken between the two feeds, so that LastLine can tell the step's own glyphs from those
        // printed before it.
        const std::uint64_t since = model.GlyphsPrinted();
        model.Feed(output);
        EXPECT_EQ(model.LastLine(since), lastLine) << output;
    }
}

TEST(ScreenModel, KnowsTheInputModesThatTheOutputLeftSet) {
    // InputModes returns the sequences that would set the modes again, not in the order fed:
    // "\x1b=" comes last in the second output but first in the result. Modes that concern the
    // display, such as 1049, 25 and 7, are left out. The "c" has its own literal because "\x1bc"
    // would be read as one hex escape.
    const struct {
        std::string_view output;
        std::string_view modes;
    } cases[] = {
        {"plain\r\n", ""},
        {"\x1b[?1049h\x1b[?1;1002;1006h\x1b=", "\x1b=\x1b[?1h\x1b[?1002h\x1b[?1006h"},
        {"\x1b[?1000h\x1b[?2004h\x1b[?1000l\x1b=\x1b>", "\x1b[?2004h"},
        {"\x1b[?25l\x1b[?7l\x1b[?1004h", "\x1b[?1004h"},
        {"\x1b[?1002h\x1b=\x1b"
         "c",
         ""},
    };
    for (const auto& [output, modes] : cases) {
        ScreenModel model(kSize);
        for (const char& byte : output) model.Feed({&byte, 1});
        EXPECT_EQ(model.InputModes(), modes) << output;
        model.ForgetInputModes();
        EXPECT_EQ(model.InputModes(), "");
    }
}

TEST(ScreenModel, SurvivesAnyBytes) {
    constexpr std::string_view kAlphabet =
        "\x1b\x1b\x1b[[[0123456789999;;;?@ABCDEFGHJKLMPSTXdfhlmrsuc\r\n\b\t \xE2\x94";
    // Seeded by default, so a failure comes back in the next run.
    std::minstd_rand random;
    ScreenModel model(kSize);
    // The model is kept across rounds, so a resize can fall in the middle of a sequence or of a
    // character, for which the alphabet has just the first two bytes.
    for (int round = 0; round < 200; ++round) {
        std::string noise(500, ' ');
        for (char& byte : noise) byte = kAlphabet[random() % kAlphabet.size()];
        model.Feed(noise);
        const host::ScreenSize size{static_cast<int>(3 + random() % 20), static_cast<int>(3 + random() % 20)};
        model.Resize(size);
        ASSERT_EQ(model.Snapshot().cells.size(), static_cast<std::size_t>(size.width * size.height));
    }
}

}  // namespace
}  // namespace loader
