/*
 * Checks the clip stream, where a length byte precedes each line and a zero byte closes the whole,
 * and the traffic between it and the terminal's clipboard. Copies append lines and trim the
 * oldest, while pastes take in outside text. The clipboard is one global object, so the fixture
 * clears it, limit included, after each test.
 */
#include "core/clipboard/clipboard.h"

#include <gtest/gtest.h>

#include "tests/support/host/scripted_terminal.h"

namespace core {
namespace {

using namespace std::string_literals;

class Clips : public testing::Test {
protected:
    ~Clips() override { TheClipboard() = {}; }

    test::ScriptedTerminal terminal;
};

TEST_F(Clips, AnEmptyLineDoesNotEndTheStream) {
    CopyLinesToClipboard({"a", ""});
    CopyLinesToClipboard({"xy", ""});
    // The bytes are 1 a, 0, 2 x y, 0 and a closing 0, so only the last zero is the end.
    EXPECT_EQ(ClipboardStream(), "\1a\0\2xy\0\0"s);
    EXPECT_EQ(ClipboardStreamToLines(), (ClipLines{"a", "", "xy", ""}));
    ReplaceClipboardStream({"", "b"});
    EXPECT_EQ(ClipboardStream(), "\0\1b\0"s);
    EXPECT_EQ(ClipboardStreamToLines(), (ClipLines{"", "b"}));
}

TEST_F(Clips, AStreamFromALargerLimitGivesItsNewestLinesThatFitTheLimit) {
    // As a copy would trim it: the clipboard window saves what it shows, and the latest clips must outlast that.
    ClipboardStream() = "\3one\3two\3six\0"s;
    TheClipboard().maxClipboardSize = 9;
    // The two lines take 4 bytes each and the end byte 1, exactly 9. Below, a limit of 1 still
    // leaves the newest line.
    EXPECT_EQ(ClipboardStreamToLines(), (ClipLines{"two", "six"}));
    TheClipboard().maxClipboardSize = 1;
    EXPECT_EQ(ClipboardStreamToLines(), ClipLines{"six"});
}

TEST_F(Clips, TrimmingDropsTheOldestLinesAndNeverTheNewest) {
    TheClipboard().maxClipboardSize = 9;
    for (const char* line : {"one", "two", "six"}) CopyLinesToClipboard({line});
    EXPECT_EQ(ClipboardStreamToLines(), (ClipLines{"two", "six"}));
    CopyLinesToClipboard({"longer than the limit"});
    EXPECT_EQ(ClipboardStreamToLines(), ClipLines{"longer than the limit"});
}

TEST_F(Clips, ADamagedStreamKeepsItsWholeLines) {
    // Octal 77 announces 63 bytes where 3 remain, so that record is dropped.
    ClipboardStream() = "\1a\77cut";
    CopyLinesToClipboard({std::string(256, 'x')});
    EXPECT_EQ(ClipboardStreamToLines(), (ClipLines{"a", std::string(255, 'x'), "x"}));
}

TEST_F(Clips, OutsideTextIsBrokenIntoLines) {
    const std::string letters(300, 'x');
    // Lines break at 250 characters, or earlier after a space: the 210 characters of the third
    // case part after the 201st.
    const std::pair<std::string, ClipLines> cases[] = {
        {"a\r\r\n\nb\0c"s, {"a", "", "b"}},
        {letters, {letters.substr(50), letters.substr(250)}},
        {letters.substr(100) + " 123456789", {letters.substr(100) + ' ', "123456789"}},
        {letters.substr(50) + "\nb", {letters.substr(50), "b"}},
    };
    for (const auto& [text, wanted] : cases) {
        terminal.SetClipboard(text);
        ClipLines lines;
        EXPECT_TRUE(WinClipboardToLines(lines, false));
        EXPECT_EQ(lines, wanted);
    }
}

TEST_F(Clips, PastingTheSameTextTwiceRecordsItOnce) {
    ClipboardLines() = {"kept"};
    PasteFromWindows(true);
    EXPECT_EQ(ClipboardLines(), ClipLines{"kept"});
    terminal.SetClipboard("a\nb");
    PasteFromWindows(true);
    PasteFromWindows(true);
    EXPECT_EQ(ClipboardStreamToLines(), (ClipLines{"a", "b"}));
}

TEST_F(Clips, OurOwnCopyComesBackUnbroken) {
    // Rebuilt from the text, the zero byte would be a space and the 254 characters would break at
    // 250, so equal lines show that the copy was recognised.
    const ClipLines lines{"a\0b"s, std::string(254, 'x')};
    ClipboardLines() = lines;
    CopyClipboardToWindows();
    EXPECT_EQ(terminal.Clipboard(), "a b\r\n" + lines[1] + "\r\n");
    PasteFromWindows(false);
    EXPECT_EQ(ClipboardLines(), lines);
}

}  // namespace
}  // namespace core
