/*
 * Feeds terminal bytes to a decoder and compares the keys, mouse reports and pastes that come out.
 * The fixture keeps its own clock, which only Pass moves, so time-outs are tested without waiting.
 * The last two tests check key names and the text of window titles.
 */
#include "host/terminal/input_decoder.h"

#include <gtest/gtest.h>

#include <random>

#include "host/terminal/keyboard.h"
#include "host/terminal/terminal_text.h"

namespace host {
namespace {

using namespace std::string_view_literals;
using Inputs = std::vector<Input>;
using enum Modifier;

class Decoding : public testing::Test {
protected:
    Inputs Feed(std::string_view bytes) {
        for (char byte : bytes) decoder.Feed(byte, now);
        return TakeAll();
    }

    Inputs Pass(Duration time) {
        decoder.Silence(now += time);
        return TakeAll();
    }

    Inputs TakeAll() {
        Inputs inputs;
        while (auto input = decoder.Take()) inputs.push_back(*input);
        return inputs;
    }

    InputDecoder decoder;
    Duration now = 0;
};

const KeyStroke kDown = PressKey(Scan::Down);
// A release is the scan code with its top bit set: 50h for Down becomes D0h.
const KeyStroke kDownReleased{0xD0};

TEST_F(Decoding, GivesTheScanCodeBiosCodeAndModifiersOfEachForm) {
    // Plain characters have the scan code in the high byte and the character in the low one, as
    // 1E61h for "a". In a sequence the modifier number is one more than the sum of its bits: 5 is
    // 1 + 4, Ctrl, and 6 is 1 + 4 + 1, Ctrl with Shift. Alt with ч gives the code of Alt+X, which
    // shares its key.
    const struct {
        std::string_view bytes;
        int scan, code;
        Modifiers modifiers;
    } cases[] = {
        {"a", 0x1E, 0x1E61},
        {"?", 0x35, 0x353F, LeftShift},
        {"Я", 0x00, 0x009F, LeftShift},
        {"\r", 0x1C, 0x1C0D},
        {"\n", 0x1C, 0x1C0A, Ctrl},
        {"\x7F", 0x0E, 0x0E08},
        {"\b", 0x23, 0x2308, Ctrl},
        {"\x1D", 0x1B, 0x1B1D, Ctrl},
        {"\x1bx", 0x2D, 0x2D00, Alt},
        {"\x1bч", 0x2D, 0x2D00, Alt},
        {"\x1b=", 0x0D, 0x8300, Alt},
        {"\x1b\x18", 0x2D, 0x2D00, {Ctrl, Alt}},
        {"\x1bOP", 0x3B, 0x3B00},
        {"\x1bO2Q", 0x3C, 0x5500, LeftShift},
        {"\x1bOk", 0x4E, 0x4E2B},
        {"\x1b[[E", 0x3F, 0x3F00},
        {"\x1b[1;3R", 0x3D, 0x6A00, Alt},
        {"\x1b[24;5~", 0x58, 0x8A00, Ctrl},
        {"\x1b[1;6C", 0x4D, 0x7400, {Ctrl, LeftShift}},
        {"\x1b[Z", 0x0F, 0x0F00, LeftShift},
        {"\x1b[27;6;35~", 0x04, 0x0000, {Ctrl, LeftShift}},
        {"\x1b[27;2;47~", 0x35, 0x352F, LeftShift},
        {"\x1b[13;5u", 0x1C, 0x1C0A, Ctrl},
        {"\x1b[97;65;65u", 0x1E, 0x1E41, CapsLock},
        {"\x1b[55:47;2u", 0x35, 0x352F, LeftShift},
        {"\x1b[1089::99;5u", 0x2E, 0x2E03, Ctrl},
        {"\x1b[57412;129;45u", 0x4A, 0x4A2D},
    };
    for (const auto& c : cases) {
        const KeyStroke wanted{static_cast<std::uint8_t>(c.scan), static_cast<Key>(c.code), c.modifiers};
        // A key still held from the row before could put its release in front of this one.
        decoder = {};
        EXPECT_EQ(Feed(c.bytes), Inputs{wanted}) << testing::PrintToString(c.bytes);
    }
}

TEST_F(Decoding, ALoneEscapeIsAKeyWithin50Milliseconds) {
    // The second Escape settles the first as a key, but may itself begin a sequence, so it waits;
    // it is a key too once 40 ms have passed.
    EXPECT_EQ(Feed("\x1b\x1b"), Inputs{PressKey(Scan::Esc)});
    EXPECT_EQ(Pass(10 * kMillisecond), Inputs{});
    EXPECT_EQ(Pass(30 * kMillisecond), Inputs{PressKey(Scan::Esc)});
    EXPECT_FALSE(decoder.Deadline());
}

TEST_F(Decoding, ACutSequenceIsCompletedOrDroppedButNeverAKey) {
    for (std::string_view whole : {"\x1b[15;5~"sv, "\x1bOP"sv, "\x1b[<0;10;5M"sv, "\x1b[27;5;13~"sv, "ж"sv}) {
        const Inputs wanted = Feed(whole);
        // Sequences are cut after two bytes at the earliest, as a lone Escape would become the Esc
        // key in the pause.
        for (std::size_t cut = whole.front() == '\x1b' ? 2 : 1; cut < whole.size(); ++cut) {
            EXPECT_EQ(Feed(whole.substr(0, cut)), Inputs{});
            EXPECT_EQ(Pass(200 * kMillisecond), Inputs{});
            EXPECT_EQ(Feed(whole.substr(cut)), wanted);

            Feed(whole.substr(0, cut));
            EXPECT_EQ(Feed(whole), wanted);

            Feed(whole.substr(0, cut));
            EXPECT_EQ(Pass(kSecond), Inputs{});
            EXPECT_EQ(Feed("a"), Inputs{PressCharacter('a')});
        }
    }
}

TEST_F(Decoding, DropsWhatIsNoKey) {
    const std::string tooLong = "\x1b[" + std::string(500, ';') + "A";
    // Some of these are replies of a terminal: ESC [12;40R is a cursor position, though the
    // similar ESC [1;3R above is Alt+F3.
    for (std::string_view bytes : {"\x1b[?62;4c"sv, "\x1b[12;40R"sv, "\x1b[99~"sv, "\x1b[I"sv, "\x1b[M !!"sv,
                                   "\x1b[3$"sv, "\x1b[99999999999999u"sv, "\x1b[97;9u"sv, "\xFF\x80\xC0\xED\xA0\x80"sv,
                                   "\xC2\x9B"sv, std::string_view(tooLong)}) {
        EXPECT_EQ(Feed(bytes), Inputs{}) << testing::PrintToString(bytes);
        EXPECT_FALSE(decoder.Deadline());
    }
}

TEST_F(Decoding, RecoversFromRandomBytes) {
    constexpr std::string_view kLikely = "\x1b\x1b[[O<;;:~uMm0122357";
    // The fixed seed gives the same bytes on each run, so a failure can be repeated.
    std::mt19937 random(1);
    for (int round = 0; round < 2000; ++round) {
        std::string bytes;
        for (int i = 0; i < 40; ++i)
            bytes += random() % 4 ? kLikely[random() % kLikely.size()] : static_cast<char>(random());
        Feed(bytes);
        // The bytes may have opened a paste, which would swallow the "a" until it times out.
        Pass(InputDecoder::kPasteTimeout);
        ASSERT_EQ(Feed("a"), Inputs{PressCharacter('a')}) << testing::PrintToString(bytes);
    }
}

TEST_F(Decoding, APauseStandsForTheReleaseOfAHeldKey) {
    EXPECT_EQ(Feed("\x1b[B"), Inputs{kDown});
    EXPECT_EQ(Pass(35 * kMillisecond), Inputs{});
    EXPECT_EQ(Feed("\x1b[B"), Inputs{kDown});
    EXPECT_EQ(Pass(150 * kMillisecond), Inputs{kDownReleased});
    // Another key ends the hold at once, so the release of Down comes before it.
    EXPECT_EQ(Feed("\x1b[Ba"), (Inputs{kDown, kDownReleased, PressCharacter('a')}));
    EXPECT_FALSE(decoder.ReportsReleases());
}

TEST_F(Decoding, NoReleaseIsMadeUpWhereTheTerminalReportsThem) {
    // 57442 is the left Ctrl key, and the 3 after the colon marks a release. After this input a
    // pause no longer stands for one.
    EXPECT_EQ(Feed("\x1b[57442;5u\x1b[57442;5:3u"), (Inputs{KeyStroke{kScanCtrl, Key::None, Ctrl}, KeyStroke{0x9D}}));
    EXPECT_TRUE(decoder.ReportsReleases());
    EXPECT_EQ(Feed("\x1b[B\x1b[1;1:2B"), (Inputs{kDown, kDown}));
    EXPECT_EQ(Pass(kSecond), Inputs{});
    EXPECT_EQ(Feed("\x1b[1;1:3B"), Inputs{kDownReleased});
}

TEST_F(Decoding, TracksMouseButtonsAndTurnsTheWheelIntoPlainKeys) {
    using enum MouseButton;
    // In the button number 16 adds Ctrl and 32 motion, so 34 is a move with the right button.
    // Positions start from 1 on the wire and from 0 in the report, and column 999 is cut to 254.
    EXPECT_EQ(Feed("\x1b[<16;1;1M\x1b[<2;1;1M\x1b[<0;1;1m\x1b[<34;999;3M"),
              (Inputs{MouseReport{Left, 0, 0, Ctrl}, MouseReport{{Left, Right}}, MouseReport{Right},
                      MouseReport{Right, 254, 2}}));
    // 81 is 64 + 16 + 1, the wheel turned down with Ctrl, and gives Down without it; 66, a
    // sideways turn, gives nothing.
    EXPECT_EQ(Feed("\x1b[<81;5;5M\x1b[<66;5;5M"), Inputs{kDown});
}

TEST_F(Decoding, APasteIsTextWhateverItHolds) {
    // CR LF and a lone CR each become one newline. Escape and 03h vanish, so ESC [21~ stays as the
    // text "[21~" and does not become F10.
    EXPECT_EQ(Feed("\x1b[200~a\r\n\tя\x1b[21~\x03\ré\x1b[201~"), Inputs{Paste{"a\n\t\xEF[21~\n\xFD"
                                                                              "E9"}});
    EXPECT_EQ(Feed("\x1b[200~cut\r"), Inputs{});
    EXPECT_EQ(Pass(InputDecoder::kPasteTimeout), Inputs{Paste{"cut\n"}});
}

TEST_F(Decoding, ATypedCharacterThatCp866LacksIsItsEscapeAsText) {
    const Paste escape{
        "\xFD"
        "E9",
        true};
    EXPECT_EQ(Feed("é\x1b[233;1;233u\x1b[27;2;233~"), (Inputs{escape, escape, escape}));
}

TEST(KeyNames, PressingANamedKeyGivesItsCodeUnlessTheProgramRemapsIt) {
    for (std::string_view name : {"AltX", "Ctrl+PgUp", "ShiftF12", "Alt0", "CtrlBackslash", "AltQuote", "CtrlGrayPlus",
                                  "CtrlMinus", "CtrlZ", "Backspace", "AltEnter"}) {
        EXPECT_EQ(PressByName(name).value().key, KeyFromName(name).value()) << name;
    }
    EXPECT_EQ(PressByName("Ctrl+Shift+3"), (KeyStroke{0x04, Key::None, {Ctrl, LeftShift}}));
    EXPECT_FALSE(PressByName("Ctrl+Nothing"));
    EXPECT_FALSE(KeyFromName("AltXX"));
    // What terminals send for the lone tap of Alt.
    EXPECT_EQ(KeyFromName("Ctrl+Space"), Key::AltTap);
}

// A title once dropped them, so that a name of "ESC]0;x BEL" was titled "]0;x", unlike the name on the screen.
TEST(TerminalText, NoEscapeOfANameBecomesAControlCharacterAndATitleShowsItsGlyphs) {
    // Raw control bytes show as their CP866 glyphs. FD 1B and FD 9C would spell control
    // characters, so they stay visible as ¤1B and ¤9C, while FD E9 becomes é.
    EXPECT_EQ(TitleForTerminal("a\x1b\a\n\xFD"
                               "1B\xFD"
                               "9C\xFD\xFD"
                               "DC9B\xFD"
                               "E9\xEF"),
              "a←•◙¤1B¤9C¤¤DC9Béя");
}

}  // namespace
}  // namespace host
