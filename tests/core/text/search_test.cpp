/*
 * Compares the forward and backward buffer searches with std::string's find and rfind, then checks
 * the searches that match a word in several Cyrillic code pages. The last test relies on the
 * replaced operator new, which adds to a counter on each call, and compares the counter before and
 * after two searches. Positions are byte offsets from the start of the text, for backward searches
 * too.
 */
#include "core/text/search.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <new>
#include <random>

#include "core/text/code_pages.h"
#include "core/text/letter_case.h"

// The allocations of this test program are counted, so that a test can tell that a search makes none.
namespace {
// Kept per thread, so another thread's allocations cannot disturb the difference a test takes.
thread_local int allocationCount = 0;
}  // namespace

void* operator new(std::size_t size) {
    ++allocationCount;
    // malloc(0) may return null, which would be taken for a failure, so an empty request asks for
    // one byte.
    if (void* block = std::malloc(size == 0 ? 1 : size)) return block;
    throw std::bad_alloc();
}

// Blocks come from malloc, so both the plain and the sized delete must hand them to free.
void operator delete(void* block) noexcept { std::free(block); }
void operator delete(void* block, std::size_t) noexcept { std::free(block); }

namespace core {
namespace {

TEST(BufferSearch, AgreesWithThePlainSearchInBothDirections) {
    std::mt19937 random(1);
    const auto randomText = [&random](std::size_t length) {
        std::string text(length, ' ');
        // So small an alphabet makes matches frequent, and it holds two case pairs: a with A, and
        // A0 with 80 in CP866.
        for (char& c : text) c = "aAb\xA0\x80"[random() % 5];
        return text;
    };
    for (int round = 0; round < 3000; ++round) {
        // Texts run from 0 to 39 bytes, so some are empty or shorter than the pattern. The pattern
        // is never empty, because std::string finds an empty one and SearchBuf does not.
        const std::string text = randomText(random() % 40);
        const std::string pattern = randomText(1 + random() % 4);
        ASSERT_EQ(SearchBuf(pattern, text, true).value_or(text.npos), text.find(pattern));
        ASSERT_EQ(SearchBufBack(pattern, text, true).value_or(text.npos), text.rfind(pattern));
        ASSERT_EQ(SearchBuf(pattern, text, false).value_or(text.npos), UpStrCopy(text).find(UpStrCopy(pattern)));
        ASSERT_EQ(SearchBufBack(pattern, text, false).value_or(text.npos), UpStrCopy(text).rfind(UpStrCopy(pattern)));
    }
    EXPECT_FALSE(SearchBuf("", "text", true));
    // The only match starts at the last of the 100,000 e's, at offset 99,999.
    EXPECT_EQ(SearchBuf("end", std::string(100'000, 'e') + "nd", true), 99'999U);
}

TEST(BufferSearch, FindsRussianTextInAnyCodePageAndCase) {
    const std::string word = "\xAF\xE0\xA8\xA2";
    const std::string shout = UpStrCopy(word);
    // The last two forms are converted twice, as text that was read in the wrong code page.
    for (const std::string& form : {DosToWin(shout), DosToKoi(shout), WinToDos(shout), KoiToDos(shout),
                                    KoiToDos(DosToWin(shout)), WinToDos(DosToKoi(shout))}) {
        // The three words start at 1, 6 and 11. If the form were missed, both searches would
        // answer 6.
        const std::string text = " " + form + " " + word + " " + form;
        EXPECT_EQ(SearchBufAnyCodePage(word, text, false), 1U);
        EXPECT_EQ(SearchBufAnyCodePageBack(word, text, false), 11U);
    }
    // The capitals at 0 fail the exact comparison, so the small letters at 4 are found.
    EXPECT_EQ(SearchBufAnyCodePage(word, DosToWin(shout + word), true), 4U);
}

// The viewer searches piece after piece of a file, so the search itself must not allocate, for a long pattern either.
TEST(BufferSearch, SearchingInAnyCodePageAllocatesNothing) {
    const std::string word = "\xAF\xE0\xA8\xA2\xA5\xE2 \xAC\xA8\xE0 \xA2\xE1\xA5\xAC 1234567890";
    const std::string text = "...." + DosToKoi(UpStrCopy(word)) + "...." + DosToWin(word) + "....";
    for (const bool exact : {false, true}) {
        (void)SearchBufAnyCodePage(word, text, exact);  // the code-page tables are made on the first call
        const int before = allocationCount;
        const auto first = SearchBufAnyCodePage(word, text, exact);
        const auto last = SearchBufAnyCodePageBack(word, text, exact);
        EXPECT_EQ(allocationCount - before, 0) << "exact " << exact;
        // The word has 26 bytes and its copies start at 4 and 34. The first is in capitals, so an
        // exact search passes over it.
        EXPECT_EQ(first, exact ? std::optional<std::size_t>(8 + word.size()) : std::optional<std::size_t>(4));
        EXPECT_EQ(last, 8 + word.size());
    }
}

}  // namespace
}  // namespace core
