#include "core/text/code_pages.h"

#include <gtest/gtest.h>
#include <iconv.h>

#include "core/text/search.h"

namespace core {
namespace {

std::optional<char> ByIconv(const char* target, char code) {
    const iconv_t converter = iconv_open(target, "CP866");
    char image = 0;
    char* in = &code;
    char* out = &image;
    std::size_t inLeft = 1;
    std::size_t outLeft = 1;
    const bool converted = iconv(converter, &in, &inLeft, &out, &outLeft) == 0;
    iconv_close(converter);
    return converted ? std::optional(image) : std::nullopt;
}

// The codes that both code pages have and that the table places elsewhere.
std::string Disagreements(const char* target, const XlatTable& table) {
    EXPECT_TRUE(ByIconv(target, '\xA0')) << "iconv does not know " << target;
    std::string codes;
    for (const char code : MakeIdentityTable()) {
        if (const auto image = ByIconv(target, code); image && *image != XlatChar(code, table)) codes += code;
    }
    return codes;
}

// Windows text once showed its degree sign as a block, its number sign as a bullet and its no-break space as a box
// corner, and a conversion to it wrote such wrong signs.
TEST(CodePages, AgreeWithIconvOnEveryCharacterThatBothHave) {
    EXPECT_EQ(Disagreements("KOI8-R", kDosKoiTable), "");
    EXPECT_EQ(Disagreements("CP1251", kDosWinTable), "");
    // "No 5, 25 degrees" in Windows-1251 is found by its cp866 spelling.
    EXPECT_EQ(SearchBufAnyCodePage("\xFC 5, 25\xF8",
                                   "x \xB9 5, 25\xB0"
                                   "C",
                                   true),
              2U);
}

TEST(CodePages, EveryCodeSurvivesTheRoundTrip) {
    const XlatTable codes = MakeIdentityTable();
    const std::string all(codes.begin(), codes.end());
    EXPECT_EQ(WinToDos(DosToWin(all)), all);
    EXPECT_EQ(KoiToDos(DosToKoi(all)), all);
    EXPECT_EQ(SwapKeyboardLayout(SwapKeyboardLayout(all)), all);
    EXPECT_EQ(SwapKeyboardLayout("ghbdtn 1~"), "\xAF\xE0\xA8\xA2\xA5\xE2 1\xF0");
}

TEST(CodePages, RussianTextBetraysItsCodePage) {
    // "Привет, это простой русский текст"
    const std::string text =
        "\x8F\xE0\xA8\xA2\xA5\xE2, \xED\xE2\xAE \xAF\xE0\xAE\xE1\xE2\xAE\xA9 \xE0\xE3\xE1\xE1\xAA\xA8\xA9 "
        "\xE2\xA5\xAA\xE1\xE2";
    const auto guess = [](std::string_view line) {
        TCodePageStats stats;
        stats.AddLine(line);
        return stats.Guess();
    };
    EXPECT_EQ(guess(text), CodePage::Dos);
    EXPECT_EQ(guess(DosToWin(text)), CodePage::Windows);
    EXPECT_EQ(guess(DosToKoi(text)), CodePage::Koi8);
    EXPECT_EQ(guess("plain"), CodePage::Dos);
    EXPECT_EQ(guess(std::string(1000, '\xC1') + std::string(300, '\xE1')), CodePage::Dos);
}

}  // namespace
}  // namespace core
