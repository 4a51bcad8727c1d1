#include "core/text/search.h"

#include <gtest/gtest.h>

#include <random>

#include "core/text/code_pages.h"
#include "core/text/letter_case.h"

namespace core {
namespace {

TEST(BufferSearch, AgreesWithThePlainSearchInBothDirections) {
    std::mt19937 random(1);
    const auto randomText = [&random](std::size_t length) {
        std::string text(length, ' ');
        for (char& c : text) c = "aAb\xA0\x80"[random() % 5];
        return text;
    };
    for (int round = 0; round < 3000; ++round) {
        const std::string text = randomText(random() % 40);
        const std::string pattern = randomText(1 + random() % 4);
        ASSERT_EQ(SearchBuf(pattern, text, true).value_or(text.npos), text.find(pattern));
        ASSERT_EQ(SearchBufBack(pattern, text, true).value_or(text.npos), text.rfind(pattern));
        ASSERT_EQ(SearchBuf(pattern, text, false).value_or(text.npos), UpStrCopy(text).find(UpStrCopy(pattern)));
        ASSERT_EQ(SearchBufBack(pattern, text, false).value_or(text.npos), UpStrCopy(text).rfind(UpStrCopy(pattern)));
    }
    EXPECT_FALSE(SearchBuf("", "text", true));
    EXPECT_EQ(SearchBuf("end", std::string(100'000, 'e') + "nd", true), 99'999U);
}

TEST(BufferSearch, FindsRussianTextInAnyCodePageAndCase) {
    const std::string word = "\xAF\xE0\xA8\xA2";
    const std::string shout = UpStrCopy(word);
    for (const std::string& form : {DosToWin(shout), DosToKoi(shout), WinToDos(shout), KoiToDos(shout),
                                    KoiToDos(DosToWin(shout)), WinToDos(DosToKoi(shout))}) {
        const std::string text = " " + form + " " + word + " " + form;
        EXPECT_EQ(SearchBufAnyCodePage(word, text, false), 1U);
        EXPECT_EQ(SearchBufAnyCodePageBack(word, text, false), 11U);
    }
    EXPECT_EQ(SearchBufAnyCodePage(word, DosToWin(shout + word), true), 4U);
}

}  // namespace
}  // namespace core
