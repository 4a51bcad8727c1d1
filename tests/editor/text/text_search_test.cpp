/*
 * Checks where a search finds its text, and how the search settings are stored. FindText starts at
 * a given place and goes forward or backward, limited by case, whole words, the marked block or a
 * progress callback. The last test stores and loads the settings through TheEditorSearch, one
 * object shared by the program, so it has to put back what it found there.
 */
#include "editor/text/text_search.h"

#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <vector>

#include "core/streams/memory_stream.h"

#include "tests/editor/text/text_lines.h"

namespace editor {
namespace {

using fixture::Text;

std::optional<core::TPoint> Find(const TEditorText& text, EditorSearch search, core::TPoint from) {
    // Drops all but the place of the hit, so that a miss compares as nullopt.
    const auto hit = FindText(text, search, from);
    return hit ? std::optional(hit->at) : std::nullopt;
}

TEST(TextSearchTest, HitsAreFoundFromThePlaceOnInEitherDirection) {
    const TEditorText text = Text({"abab", "xx AB"});
    const EditorSearch forward{.text = "ab"};
    EXPECT_EQ(Find(text, forward, {0, 0}), (core::TPoint{0, 0}));
    // A hit that starts right at the place counts, so going on to the next one means starting
    // behind the last.
    EXPECT_EQ(Find(text, forward, {2, 0}), (core::TPoint{2, 0}));  // behind the first hit
    EXPECT_EQ(Find(text, forward, {3, 0}), (core::TPoint{3, 1}));  // any case
    EXPECT_EQ(Find(text, {.text = "ab", .caseSensitive = true}, {3, 0}), std::nullopt);
    const EditorSearch backward{.text = "ab", .backward = true};
    // Backward, a hit has to start before the place but may reach beyond it: this one covers
    // columns 2 and 3.
    EXPECT_EQ(Find(text, backward, {3, 0}), (core::TPoint{2, 0}));
    // The hit starting at the place itself is left out here, so repeating from the last hit moves
    // on.
    EXPECT_EQ(Find(text, backward, {2, 0}), (core::TPoint{0, 0}));
    EXPECT_EQ(Find(text, backward, {0, 0}), std::nullopt);
    // A column far behind the end of the line is accepted and covers the whole line.
    EXPECT_EQ(Find(text, backward, {255, 1}), (core::TPoint{3, 1}));
}

TEST(TextSearchTest, WholeWordsStandBetweenSeparators) {
    const EditorSearch search{.text = "cat", .wholeWords = true};
    EXPECT_EQ(Find(Text({"concatenate"}), search, {0, 0}), std::nullopt);
    EXPECT_EQ(Find(Text({"a cat here"}), search, {0, 0}), (core::TPoint{2, 0}));
    EXPECT_EQ(Find(Text({"the cat."}), search, {0, 0}), (core::TPoint{4, 0}));
    EXPECT_EQ(Find(Text({"cat!"}), search, {0, 0}), (core::TPoint{0, 0}));
    // The rejected "cat" in "cats" does not end the search of the line, which goes on to column 5.
    EXPECT_EQ(Find(Text({"cats cat"}), search, {0, 0}), (core::TPoint{5, 0}));
    EditorSearch backward = search;
    backward.backward = true;
    EXPECT_EQ(Find(Text({"cat cats"}), backward, {255, 0}), (core::TPoint{0, 0}));
    // Going backward, the "cat" inside "concatenate" comes first and is rejected.
    EXPECT_EQ(Find(Text({"cat concatenate"}), backward, {255, 0}), (core::TPoint{0, 0}));
}

TEST(TextSearchTest, ABlockKeepsTheSearchInsideItsColumns) {
    TEditorText text = Text({"ab ab ab", "ab ab ab"});
    // As a running block this takes row 0 from column 3 on and row 1 up to column 5. As a column
    // block it takes columns 3 and 4 of both rows.
    text.block = {{3, 0}, {5, 1}};
    text.blockVisible = true;
    const EditorSearch search{.text = "ab", .inBlock = true};
    EXPECT_EQ(Find(text, search, {0, 0}), (core::TPoint{3, 0}));  // never left of the block's start
    EXPECT_EQ(Find(text, search, {4, 0}), (core::TPoint{6, 0}));
    EXPECT_EQ(Find(text, search, {7, 0}), (core::TPoint{0, 1}));
    // The hit covers columns 3 and 4, so it just fits before the end at 5.
    EXPECT_EQ(Find(text, search, {1, 1}), (core::TPoint{3, 1}));
    EXPECT_EQ(Find(text, search, {4, 1}), std::nullopt);  // the last one lies past the end
    text.columnBlock = true;
    EXPECT_EQ(Find(text, search, {0, 0}), (core::TPoint{3, 0}));
    // The hit at column 6 of row 0 now lies to the right of the block, so the next one is in row
    // 1.
    EXPECT_EQ(Find(text, search, {4, 0}), (core::TPoint{3, 1}));
}

// Text of another code page is compared through that code page's own case table, so that its capitals are found by
// small letters typed in cp866; the cp866 table made "Privet" in Windows-1251 or KOI8-R unfindable by "privet".
TEST(TextSearchTest, AllCodePagesIgnoreTheCaseOfEachCodePage) {
    const std::string privet = "\xAF\xE0\xA8\xA2\xA5\xE2";  // "привет" in cp866
    const struct {
        std::string line;
        core::CodePage shownAs;
        std::optional<core::TPoint> hit;
    } cases[] = {
        {"x \xCF\xF0\xE8\xE2\xE5\xF2", core::CodePage::Dos, core::TPoint{2, 0}},      // "Привет" in Windows-1251
        {"x \xF0\xD2\xC9\xD7\xC5\xD4", core::CodePage::Dos, core::TPoint{2, 0}},      // "Привет" in KOI8-R
        {"x \x8F\xE0\xA8\xA2\xA5\xE2", core::CodePage::Windows, core::TPoint{2, 0}},  // cp866 read as Windows
        {"x \xCF\xF0\xE8\xE2\xE5\xF2", core::CodePage::Windows, core::TPoint{2, 0}},
        {"x \xCF\xF0\xE8\xE2\xE0\xF2", core::CodePage::Dos, std::nullopt},  // "Привать"
    };
    for (const auto& [line, shownAs, hit] : cases) {
        // The code page in which the text is shown must not hide a hit, so the same Windows-1251
        // bytes are searched under both settings.
        TEditorText text = Text({line});
        text.codePage = shownAs;
        EXPECT_EQ(Find(text, {.text = privet, .allCodePages = true}, {0, 0}), hit) << line;
        // Each line holds at most one hit, so the backward search must give the same place.
        EXPECT_EQ(Find(text, {.text = privet, .allCodePages = true, .backward = true}, {255, 0}), hit) << line;
    }
    // Case still counts where the search says so.
    TEditorText text = Text({cases[0].line});
    EXPECT_EQ(Find(text, {.text = privet, .caseSensitive = true, .allCodePages = true}, {0, 0}), std::nullopt);
}

TEST(TextSearchTest, WithoutJoiningLongLinesReplacingRefusesALineOfMoreThan255) {
    TEditorText text = Text({std::string(250, 'a') + "bb"});
    text.rules.recombineLongLines = false;
    // 252 - 2 + 9 gives 259 characters, above the limit. The refusal leaves the text as it was, so
    // the next call replaces the same two characters and reaches exactly 255.
    EXPECT_EQ(text.ReplaceText({250, 0}, 2, "123456789", false), EditRefusal::LineTooLong);
    EXPECT_EQ(text.ReplaceText({250, 0}, 2, "12345", false), EditRefusal::None);
    EXPECT_EQ(text.GetLine(0).size(), 255u);
}

TEST(TextSearchTest, TheProgressHearsOfEachLineAndCanStopTheSearch) {
    const TEditorText text = Text({"a", "b", "c", "needle"});
    std::vector<std::int32_t> told;
    const auto hit = FindText(text, {.text = "needle"}, {0, 1}, [&](std::int32_t line) {
        told.push_back(line);
        return line < 2;
    });
    EXPECT_FALSE(hit);
    // The search starts at row 1 and the answer for row 2 is false, so row 3 with the needle is
    // not reached.
    EXPECT_EQ(told, (std::vector<std::int32_t>{1, 2}));
}

// Two texts of 250 characters with their length bytes, and four words.
constexpr std::int64_t kStoredRecordSize = 510;

TEST(TextSearchTest, TheDesktopFileKeepsTheSearchAndADamagedRecordChangesNothing) {
    // A copy, not a reference, since the shared settings are overwritten below.
    const EditorSearch kept = TheEditorSearch();
    const EditorSearch cases[] = {
        {.text = "find", .replacement = std::string("put"), .caseSensitive = true, .ask = false, .inBlock = true},
        {.text = "x", .wholeWords = true, .allCodePages = true, .backward = true, .fromCursor = false},
        {.text = "", .replacement = std::string("")},
    };
    for (const EditorSearch& search : cases) {
        TheEditorSearch() = search;
        core::TMemoryStream stream;
        StoreEditorSearch(stream);
        // Each text takes 251 bytes whatever its length, which makes 502, and four words of two
        // bytes add 8.
        EXPECT_EQ(stream.GetSize(), kStoredRecordSize);
        // Cleared first, so that what is compared below can have come only from the stream.
        TheEditorSearch() = {};
        stream.Seek(0);
        LoadEditorSearch(stream);
        const EditorSearch& loaded = TheEditorSearch();
        EXPECT_EQ(loaded.text, search.text);
        EXPECT_EQ(loaded.replacement, search.replacement);
        EXPECT_EQ(std::tuple(loaded.caseSensitive, loaded.wholeWords, loaded.ask, loaded.allCodePages, loaded.backward,
                             loaded.inBlock, loaded.fromCursor),
                  std::tuple(search.caseSensitive, search.wholeWords, search.ask, search.allCodePages, search.backward,
                             search.inBlock, search.fromCursor));

        const std::vector<std::uint8_t> bytes = stream.Bytes();
        // 509 bytes end in the middle of the last word. Such a record is refused as a whole, and
        // the settings from before stay.
        core::TSpanStream shortened(std::span<const std::uint8_t>(bytes).first(bytes.size() - 1));
        TheEditorSearch() = {.text = "before"};
        LoadEditorSearch(shortened);
        EXPECT_EQ(TheEditorSearch().text, "before");

        // A record of a desktop file written before the origin was kept ends after the scope, and searches from the
        // cursor.
        core::TSpanStream older(std::span<const std::uint8_t>(bytes).first(bytes.size() - sizeof(std::uint16_t)));
        // Set to false beforehand, so the true expected below shows that loading fills in the
        // missing word. At 508 bytes the record is accepted, unlike the one of 509.
        TheEditorSearch() = {.fromCursor = false};
        LoadEditorSearch(older);
        EXPECT_EQ(TheEditorSearch().text, search.text);
        EXPECT_TRUE(TheEditorSearch().fromCursor);
    }

    // As with the direction and the scope, only 1 means the cursor.
    TheEditorSearch() = {.text = "x"};
    core::TMemoryStream odd;
    StoreEditorSearch(odd);
    std::vector<std::uint8_t> bytes = odd.Bytes();
    // Changes the low byte of the last word, which holds the origin, to a value that is neither 0
    // nor 1.
    bytes[bytes.size() - sizeof(std::uint16_t)] = 2;
    core::TSpanStream oddOrigin(bytes);
    LoadEditorSearch(oddOrigin);
    EXPECT_FALSE(TheEditorSearch().fromCursor);

    // One character more than the 250 a stored text can hold.
    TheEditorSearch() = {.text = std::string(251, 'x')};
    core::TMemoryStream tooLong;
    StoreEditorSearch(tooLong);
    EXPECT_EQ(tooLong.GetSize(), 0);  // left out, never cut
    // Puts the shared settings back for the tests that run later in the same process.
    TheEditorSearch() = kept;
}

}  // namespace
}  // namespace editor
