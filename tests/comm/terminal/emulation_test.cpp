#include "comm/terminal/emulation.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

using namespace comm;
using app::Emulation;
using app::TermFlag;

namespace {

struct RecordingSink : EmulationSink {
    void SendAnswer(std::string_view answer) override { answers += answer; }
    void Bell() override { ++bells; }
    void AddScrollbackLine(std::span<const TermCell> row) override { scrolled.emplace_back(row.begin(), row.end()); }
    void CaptureByte(std::uint8_t byte) override { captured.push_back(static_cast<char>(byte)); }

    std::string answers;
    int bells = 0;
    std::vector<std::vector<TermCell>> scrolled;
    std::string captured;
};

struct Screen {
    explicit Screen(Emulation emulation, int width = 80, int height = 25) : screen(width, height, sink) {
        screen.emulation = emulation;
    }
    Screen& Feed(std::string_view bytes) {
        for (char c : bytes) screen.EmulateChar(static_cast<std::uint8_t>(c));
        return *this;
    }
    std::string Text(int y) const {
        std::string text;
        for (TermCell cell : screen.Row(y)) text.push_back(static_cast<char>(cell & 0xFF));
        while (!text.empty() && (text.back() == '\0' || text.back() == ' ')) text.pop_back();
        return text;
    }
    std::uint8_t AttrAt(int x, int y) const { return static_cast<std::uint8_t>(screen.At(x, y) >> 8); }

    RecordingSink sink;
    TTerminalScreen screen;
};

TEST(TerminalEmulation, TtyWrapsAtTheLastColumnAndScrollsTheRegionIntoTheScrollback) {
    Screen s(Emulation::Tty, 40, 12);
    s.Feed("top\r\n");
    s.Feed(std::string(40, 'x'));
    EXPECT_EQ(s.screen.cursor, (core::TPoint{0, 2}));
    s.Feed("y");
    EXPECT_EQ(s.Text(2), "y");
    for (int i = 0; i < 10; ++i) s.Feed("\n");
    ASSERT_EQ(s.sink.scrolled.size(), 1u);
    EXPECT_EQ(s.sink.scrolled[0][0] & 0xFF, 't');
    EXPECT_EQ(s.screen.cursor.y, 11);
}

TEST(TerminalEmulation, AnsiSequencesMoveEraseAndColour) {
    struct Case {
        const char* bytes;
        std::uint8_t attr;
    };
    const Case kAttrs[]{
        {"\033[1;31;44m", 0x1C}, {"\033[m", 0x07}, {"\033[7m", 0x70}, {"\033[7m\033[31m", 0x74}, {"\033[5;32m", 0x82},
    };
    for (const Case& c : kAttrs) {
        SCOPED_TRACE(c.bytes);
        Screen s(Emulation::Ansi);
        s.Feed(c.bytes);
        EXPECT_EQ(s.screen.attr, c.attr);
    }

    Screen s(Emulation::Ansi);
    s.Feed("abcdef\r\nghij\033[1;3H");
    EXPECT_EQ(s.screen.cursor, (core::TPoint{2, 0}));
    s.Feed("\033[J");
    EXPECT_EQ(s.Text(0), "");
    EXPECT_EQ(s.Text(1), "");
    s.Feed("\033[5;10HX\033[2J");
    EXPECT_EQ(s.screen.cursor, (core::TPoint{0, 0}));
    EXPECT_EQ(s.screen.attr, 7);
    EXPECT_EQ(s.sink.scrolled.size(), 25u);
    s.Feed("hello\033[3D\033[K");
    EXPECT_EQ(s.Text(0), "he");
    s.Feed("\r\033[2@");
    EXPECT_EQ(s.Text(0), "  he");
    s.Feed("\033[3P");
    EXPECT_EQ(s.Text(0), "e");
}

TEST(TerminalEmulation, AnswersQueriesOnlyWhereAsked) {
    Screen s(Emulation::Ansi);
    s.Feed("\033[3;7H\033[6n");
    EXPECT_EQ(s.sink.answers, "\033[3;7R");
    s.sink.answers.clear();
    s.Feed("\033[?15n");
    EXPECT_EQ(s.sink.answers, "");
    s.Feed("\033[15n");
    EXPECT_EQ(s.sink.answers, "\033[?13n");

    Screen vt52(Emulation::Vt52);
    vt52.Feed("\033Y\x20\x20");
    EXPECT_EQ(vt52.screen.cursor, (core::TPoint{0, 0}));
    vt52.Feed("\033Y\x25\x2A");
    EXPECT_EQ(vt52.screen.cursor, (core::TPoint{10, 5}));
    vt52.Feed("\033<\033[c");
    EXPECT_EQ(vt52.screen.emulation, Emulation::Vt100);
    EXPECT_EQ(vt52.sink.answers, "\033[?6c");
}

TEST(TerminalEmulation, MusicIsSwallowedUntilShiftOut) {
    for (const char* music : {"\033[MT120 O3 CDE\x0E", "\033[MFL8CDE\x0E", "\033[M<C>D\x0E"}) {
        Screen s(Emulation::Ansi);
        s.Feed(music).Feed("shown");
        EXPECT_EQ(s.Text(0), "shown") << music;
    }
}

// What terminfo's "ansi" sends for "dl" and "dl1", as a text editor deletes lines.
TEST(TerminalEmulation, DeleteLineWithACountOrFollowedByNoMusicDeletesLines) {
    struct Case {
        const char* bytes;
        std::vector<std::string> rows;
    };
    for (const Case& c : {Case{"\033[2;1H\033[2M", {"a", "d", "", ""}}, Case{"\033[2;1H\033[M\rx", {"a", "x", "d", ""}},
                          Case{"\033[2;1H\033[M\033[1;1Hz", {"z", "c", "d", ""}}}) {
        Screen s(Emulation::Ansi, 20, 4);
        s.Feed("a\r\nb\r\nc\r\nd").Feed(c.bytes);
        for (int y = 0; y < 4; ++y) EXPECT_EQ(s.Text(y), c.rows[y]) << c.bytes << " row " << y;
    }
}

TEST(TerminalEmulation, WhatProgramsForAnsiAndVt100TerminalsExpect) {
    for (const Emulation kind : {Emulation::Ansi, Emulation::Vt100}) {
        Screen pad(kind);
        pad.Feed(std::string("ab\0\0\0c", 6));  // padding, as `clear` sends it
        EXPECT_EQ(pad.Text(0), "abc");
        EXPECT_EQ(pad.screen.cursor.x, 3);

        Screen back(kind);
        back.Feed("abc\b\b");  // moves back over the text, which stays
        EXPECT_EQ(back.Text(0), "abc");
        EXPECT_EQ(back.screen.cursor.x, 1);

        Screen colour(kind);
        colour.Feed("\033[38;5;1mr\033[48;5;12mb\033[38;2;0;255;0mg\033[1mB\033[22mn");
        EXPECT_EQ(colour.AttrAt(0, 0), 0x04);  // red, not blinking
        EXPECT_EQ(colour.AttrAt(1, 0), 0x94);  // on bright blue
        EXPECT_EQ(colour.AttrAt(2, 0), 0x94);  // a true colour changes nothing
        EXPECT_EQ(colour.AttrAt(3, 0), 0x9C);
        EXPECT_EQ(colour.AttrAt(4, 0), 0x94);  // 22 takes the brightness back

        Screen title(kind);
        title.Feed("\033]0;user@host: ~\007one \033]2;other\033\\two");
        EXPECT_EQ(title.Text(0), "one two");
        // A title longer than any buffer, and a device control string such as vim's queries, show nothing either.
        title.Feed("\r\033]0;" + std::string(600, '/') + "\007three\033P+q436f\007\033\\ four");
        EXPECT_EQ(title.Text(0), "three four");

        // A control sequence with an intermediate byte, such as a cursor shape or vim's query, ends at its final.
        Screen intermediate(kind);
        intermediate.Feed("a\033[2 qb\033[0%mc\033[1;2'zd");
        EXPECT_EQ(intermediate.Text(0), "abcd");
    }
}

// A string or a sequence that never gets its end stops at the next ESC, CAN or SUB, as a terminal's does, so that
// one broken title or query cannot swallow the rest of the session.
TEST(TerminalEmulation, ABrokenSequenceEndsAtTheNextEscapeCancelOrSubstitute) {
    struct Case {
        const char* bytes;
        int row;
        const char* text;
    };
    for (const Emulation kind : {Emulation::Ansi, Emulation::Vt100}) {
        for (const Case& c : {
                 Case{"\033]0;never ended\033[2;1Hseen", 1, "seen"},
                 Case{"\033]0;never ended\033\033[2;1Hseen", 1, "seen"},
                 Case{"\033Pq#0;never ended\033[2;1Hseen", 1, "seen"},
                 Case{"\033]0;cancelled\030seen", 0, "seen"},
                 Case{"\033P1$r\032seen", 0, "seen"},
                 Case{"\033[2 \030seen", 0, "seen"},
                 Case{"\033[2 \033[2;1Hseen", 1, "seen"},
             }) {
            Screen s(kind);
            s.Feed(c.bytes);
            EXPECT_EQ(s.Text(c.row), c.text) << c.bytes;
        }
        Screen longTitle(kind);
        longTitle.Feed("\033]0;" + std::string(600, '/') + "\033[2;1Hseen");
        EXPECT_EQ(longTitle.Text(1), "seen");
    }
}

// A private mode keeps its mark for every parameter: vim asks for the alternate screen with the cursor keys.
TEST(TerminalEmulation, EveryParameterOfAPrivateModeIsPrivate) {
    Screen s(Emulation::Vt100);
    s.screen.flags.Set(TermFlag::LocalEcho, true);
    s.Feed("\033[?1;1049h\033[?12;25h");
    EXPECT_TRUE(s.screen.applicationCursorKeys);
    EXPECT_TRUE(s.screen.flags.Has(TermFlag::LocalEcho));  // 12 is the cursor's blink here, not local echo
}

// A VT100 holds the cursor on the last column until the next character, so that a program may fill a row and then
// move on with CR LF, as `top` does for every row under TERM=vt100; the others wrap at once.
TEST(TerminalEmulation, AFullRowWrapsOnlyWithTheNextCharacterUnderVt100) {
    struct Case {
        Emulation kind;
        const char* bytes;
        std::vector<std::string> rows;
    };
    for (const Case& c : {
             Case{Emulation::Vt100, "0123456789\r\nnext", {"0123456789", "next", ""}},
             Case{Emulation::Vt100, "a\r\nb\r\n0123456789", {"a", "b", "0123456789"}},  // the last row, unscrolled
             Case{Emulation::Vt100, "0123456789x", {"0123456789", "x", ""}},
             Case{Emulation::Vt100, "0123456789\033[1;1Hx", {"x123456789", "", ""}},  // a move takes it back
             // so do erases and deletions, which a tab does not
             Case{Emulation::Vt100, "0123456789\033[Kx", {"012345678x", "", ""}},
             Case{Emulation::Vt100, "0123456789\033[Px", {"012345678x", "", ""}},
             Case{Emulation::Vt100, "0123456789\033[Xx", {"012345678x", "", ""}},
             Case{Emulation::Vt100, "0123456789\tx", {"0123456789", "x", ""}},
             Case{Emulation::Ansi, "0123456789\r\nnext", {"0123456789", "", "next"}},
         }) {
        Screen s(c.kind, 10, 3);
        s.Feed(c.bytes);
        for (int y = 0; y < 3; ++y) EXPECT_EQ(s.Text(y), c.rows[y]) << c.bytes << " row " << y;
    }
}

TEST(TerminalEmulation, ReverseIndexAtTheTopOfTheScrollingRegionScrollsTheRegion) {
    Screen s(Emulation::Vt100, 20, 5);
    s.Feed("status\r\none\r\ntwo\r\nthree\r\nlast");
    s.Feed("\033[2;4r\033[2;1H\033M");
    const std::vector<std::string> rows{"status", "", "one", "two", "last"};
    for (int y = 0; y < 5; ++y) EXPECT_EQ(s.Text(y), rows[y]) << y;
    EXPECT_EQ(s.screen.cursor, (core::TPoint{0, 1}));
    s.Feed("\033[3;1H\033M");  // below the region's top it moves up as ever
    EXPECT_EQ(s.screen.cursor.y, 1);
    s.Feed("\033[1;1H\033M");  // and above the region it goes no higher than the screen
    EXPECT_EQ(s.screen.cursor.y, 0);
    for (int y = 0; y < 5; ++y) EXPECT_EQ(s.Text(y), rows[y]) << y;
}

TEST(TerminalEmulation, TabsStopEveryEighthColumnAndNotPastTheEdge) {
    Screen s(Emulation::Tty, 40, 12);
    s.Feed("\t");
    EXPECT_EQ(s.screen.cursor.x, 8);
    s.Feed("\t");
    EXPECT_EQ(s.screen.cursor.x, 16);
    s.Feed("\033");  // TTY writes it as a character
    s.Feed(std::string(22, 'a'));
    EXPECT_EQ(s.screen.cursor.x, 39);
    s.Feed("\t");
    EXPECT_EQ(s.screen.cursor.x, 39);
}

TEST(TerminalEmulation, AvatarCommands) {
    Screen s(Emulation::Avatar);
    s.Feed(
        "\x19"
        "A\x05");
    EXPECT_EQ(s.Text(0), "AAAAA");
    s.Feed("\x16\x01\x1F");
    EXPECT_EQ(s.screen.attr, 0x1F);
    s.Feed("\x16\x08\x01\x01");
    EXPECT_EQ(s.screen.cursor, (core::TPoint{0, 0}));
    s.Feed("\x16\x19\x02xy\x03");
    EXPECT_EQ(s.Text(0), "xyxyxy");
    s.Feed("\033[2J\033[D");
    EXPECT_EQ(s.screen.cursor, (core::TPoint{0, 0}));
}

TEST(TerminalEmulation, HugeCountsAndNestedRepeatsEndAtOnce) {
    Screen s(Emulation::Avatar);
    // A ^V^Y whose pattern is itself a ^V^Y of 255 x 255 would write millions of cells.
    std::string inner = "\x16\x19\x01Z\xFF";
    std::string outer = "\x16\x19" + std::string(1, static_cast<char>(inner.size())) + inner + "\xFF";
    s.Feed(outer);
    EXPECT_EQ(s.Text(0), "");
    s.Feed("\033[32767@\033[32767L\033[32767I\033[32767E");
    EXPECT_LT(s.screen.cursor.y, 25);

    Screen ansi(Emulation::Ansi);
    ansi.Feed("\033[" + std::string(400, '9') + "C");
    EXPECT_EQ(ansi.screen.cursor.x, 79);
    std::string manyParams = "\033[";
    for (int i = 0; i < 300; ++i) manyParams += "1;";
    ansi.Feed(manyParams + "m");
    EXPECT_EQ(ansi.screen.attr & 0x08, 0x08);
}

TEST(TerminalEmulation, NarrowingTheScreenKeepsBothCursorsOnIt) {
    Screen s(Emulation::Vt100, 132, 25);
    s.Feed("\033[10;120H\0337\033[20;130H\033[?3l");
    EXPECT_EQ(s.screen.Width(), 80);
    EXPECT_EQ(s.screen.cursor, (core::TPoint{79, 19}));
    EXPECT_EQ(s.screen.savedCursor, (core::TPoint{79, 9}));
    s.Feed("x\0338y");
    EXPECT_EQ(s.screen.At(79, 9) & 0xFF, 'y');
    s.Feed("\033[?3h");
    EXPECT_EQ(s.screen.Width(), 132);
    EXPECT_TRUE(s.screen.TabStops()[128]);
}

TEST(TerminalEmulation, ScrollingRegionStaysOnTheScreen) {
    Screen s(Emulation::Ansi);
    s.Feed("\033[5;999r");
    EXPECT_EQ(s.screen.scrollTop, 4);
    EXPECT_EQ(s.screen.scrollBottom, 24);
    s.Feed("\033[20;10r");
    EXPECT_EQ(s.screen.scrollTop, 4);
    s.Feed("\033[3;6r\033[6;1Hbottom\n");
    EXPECT_EQ(s.Text(4), "bottom");
    EXPECT_EQ(s.screen.cursor.y, 5);
}

TEST(TerminalEmulation, CapturesInterpretedOrRawBytes) {
    Screen s(Emulation::Ansi);
    s.Feed("a\033[1mb");
    EXPECT_EQ(s.sink.captured, "ab");
    Screen raw(Emulation::Ansi);
    raw.screen.captureRaw = true;
    raw.Feed("a\033[1mb");
    EXPECT_EQ(raw.sink.captured, "a\033[1mb");
}

TEST(TerminalEmulation, InsertModeAndNewLineModeFromSequences) {
    Screen s(Emulation::Ansi);
    s.Feed("world\r\033[4hhello \033[4l\033[20h\rnext");
    EXPECT_EQ(s.Text(0), "hello world");
    EXPECT_EQ(s.Text(1), "next");
    EXPECT_TRUE(s.screen.flags.Has(TermFlag::NewLineMode));
}

TEST(TerminalEmulation, RandomBytesLeaveTheScreenConsistent) {
    std::mt19937 random(15);
    for (Emulation emulation :
         {Emulation::Tty, Emulation::Avatar, Emulation::Ansi, Emulation::Vt52, Emulation::Vt100}) {
        Screen s(emulation);
        for (int i = 0; i < 200000; ++i) {
            const int roll = static_cast<int>(random() % 8);
            // Lean towards the bytes that start and steer sequences.
            const std::uint8_t byte = roll == 0   ? 0x1B
                                      : roll == 1 ? 0x16
                                      : roll == 2 ? '['
                                                  : static_cast<std::uint8_t>(random());
            s.screen.EmulateChar(byte);
            ASSERT_GE(s.screen.cursor.x, 0);
            ASSERT_LT(s.screen.cursor.x, s.screen.Width());
            ASSERT_GE(s.screen.cursor.y, 0);
            ASSERT_LT(s.screen.cursor.y, s.screen.Height());
            ASSERT_LE(s.screen.scrollTop, s.screen.scrollBottom);
            ASSERT_LT(s.screen.scrollBottom, s.screen.Height());
        }
    }
}

}  // namespace
