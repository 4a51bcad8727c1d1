/*
 * Compares the CP866 conversion with iconv's and takes file names from the host's form to the
 * program's and back. What a program name cannot hold is written as ¤ and hex digits, and
 * ToHostName has to restore the exact bytes. Text whose escapes would give a slash, a zero byte,
 * "." or ".." has to stay as it is.
 */
#include "host/text/names.h"

#include <gtest/gtest.h>
#include <iconv.h>

#include <cstdint>
#include <random>

#include "host/text/cp866.h"

namespace host {
namespace {

std::string Text(std::string_view utf8) { return TextFromUtf8(utf8); }

TEST(Cp866, AgreesWithIconv) {
    const iconv_t converter = iconv_open("UTF-8", "CP866");
    ASSERT_NE(converter, iconv_t(-1));
    std::string codes;
    for (int code = 0; code < 256; ++code) codes += static_cast<char>(code);

    // Three bytes a code are enough, as CP866 has no character above U+FFFF. The resize below cuts
    // off what iconv left unused.
    std::string utf8(codes.size() * 3, '\0');
    char* in = codes.data();
    char* out = utf8.data();
    std::size_t inLeft = codes.size(), outLeft = utf8.size();
    ASSERT_EQ(iconv(converter, &in, &inLeft, &out, &outLeft), 0u);
    iconv_close(converter);
    utf8.resize(utf8.size() - outLeft);

    EXPECT_EQ(TextToUtf8(codes), utf8);
    EXPECT_EQ(TextFromUtf8(utf8), codes);
    // Control codes convert to themselves, but the glyph drawn for one has to be printable.
    for (char code : codes) EXPECT_TRUE(GlyphOf(code) >= 0xA0 || (GlyphOf(code) >= ' ' && GlyphOf(code) < 0x7F));
}

TEST(Names, EscapeOnlyWhatTheyMust) {
    // One ¤ takes two digits (é is U+00E9, so ¤E9) and two take four, a UTF-16 unit, so that 😀
    // needs a pair. A byte that is not valid UTF-8 becomes DC00 plus its value: \xFF gives DCFF. A
    // ¤ of the name's own is escaped too, or "¤E9" would come back as é.
    const std::pair<const char*, const char*> cases[] = {
        {"read me.txt", "read me.txt"},
        {".profile", ".profile"},
        {"Привет", "Привет"},
        {"café", "caf¤E9"},
        {"中", "¤¤4E2D"},
        {"😀", "¤¤D83D¤¤DE00"},
        {"a\\b?", "a¤5Cb¤3F"},
        {" a. ", "¤20a¤2E¤20"},
        {"...", "¤2E¤2E¤2E"},
        {"¤E9", "¤A4E9"},
        {"a\n\x7F", "a¤0A¤7F"},
        {"\xFF", "¤¤DCFF"},
        {"\xC0\xAF", "¤¤DCC0¤¤DCAF"},
        {"\xED\xB2\x80", "¤¤DCED¤¤DCB2¤¤DC80"},
    };
    for (const auto& [hostName, name] : cases) {
        EXPECT_EQ(TextToUtf8(ToProgramName(hostName)), name);
        EXPECT_EQ(ToHostName(Text(name)), hostName);
    }
}

TEST(Names, AnyBytesComeBackEvenWithTheEscapesInLowerCase) {
    // A "¤" followed by "2e" or "dc80" makes a host name that itself looks like an escape.
    const std::string_view pieces[] = {" ", ".", "¤", "2e", "dc80", "я", "é", "中", "😀", "\xF0\x9F", "\u00A0"};
    std::mt19937 random(1);
    for (int round = 0; round < 30'000; ++round) {
        std::string hostName;
        for (int length = 1 + random() % 6; length > 0; --length) {
            const char byte = static_cast<char>(1 + random() % 255);
            // A slash cannot be part of a file name. Capitals are kept out so that lowering the
            // case further down changes the digits of escapes and not the name.
            if (random() % 2 || byte == '/' || (byte >= 'A' && byte <= 'Z')) {
                hostName += pieces[random() % std::size(pieces)];
            } else {
                hostName += byte;
            }
        }
        std::string name = ToProgramName(hostName);
        ASSERT_EQ(name.find_first_of("\\/:*?\"<>|\n\x1B"), name.npos);
        ASSERT_EQ(ToHostName(name), hostName);
        for (char& c : name) c = c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c;
        ASSERT_EQ(ToHostName(name), hostName);
    }
}

TEST(Names, NoEscapeLeadsOutOfTheDirectory) {
    for (const char* name : {"a¤2Fb", "¤¤002F", "a¤00", "¤2E¤2E", ".¤2e", "¤2E", "¤", "¤-1"}) {
        EXPECT_EQ(ToHostName(Text(name)), name);
    }
    // The DC form stands for a raw byte, and 2F is the slash.
    EXPECT_EQ(ToHostName(Text("¤¤DC2F")).find('/'), std::string::npos);
}

}  // namespace
}  // namespace host
