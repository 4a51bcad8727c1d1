/*
 * Checks SearchStream on memory streams, many of them longer than one piece, so that matches and
 * their neighbours fall on both sides of a border. Find wraps a single search: it parks the stream
 * at a known position, runs the request, checks that the position is back and that nothing was
 * cancelled, and returns the offset or nullopt. The last test calls SearchStream directly, because
 * it needs a watcher and the cancelled flag.
 */
#include "editor/search/stream_search.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>

#include "core/streams/memory_stream.h"

namespace editor {
namespace {

// The border tests place their matches around multiples of this size. If the search read pieces of
// another size, they would still pass but no longer cross a border.
constexpr std::int64_t kPiece = 32768;

core::TMemoryStream StreamOf(std::string_view text) { return core::TMemoryStream({text.begin(), text.end()}); }

std::optional<std::int64_t> Find(std::string_view text, SearchRequest request) {
    core::TMemoryStream stream = StreamOf(text);
    // A position other than 0 shows up a search that merely rewinds the stream. Texts shorter than
    // three bytes use their own end.
    const std::int64_t at = std::min<std::int64_t>(3, std::ssize(text));
    stream.Seek(at);
    const SearchResult result = SearchStream(stream, request);
    EXPECT_EQ(stream.GetPos(), at) << "the stream is left where it was";
    EXPECT_FALSE(result.cancelled);
    return result.position;
}

// A text of dots with `word` at each of the offsets.
std::string DotsWith(std::int64_t size, std::string_view word, std::initializer_list<std::int64_t> offsets) {
    std::string text(static_cast<std::size_t>(size), '.');
    for (const std::int64_t at : offsets) text.replace(static_cast<std::size_t>(at), word.size(), word);
    return text;
}

TEST(StreamSearch, FindsEveryMatchAcrossThePiecesInBothDirections) {
    // Matches that begin on every side of the border between the first two pieces, and far beyond.
    for (std::int64_t at = kPiece - 8; at <= kPiece + 2; ++at) {
        const std::string text = DotsWith(3 * kPiece, "needle", {at, 2 * kPiece + 100});
        EXPECT_EQ(Find(text, {.pattern = "needle"}), at) << at;
        EXPECT_EQ(Find(text, {.pattern = "needle", .start = at + 1}), 2 * kPiece + 100) << at;
        // The far match at 2 * kPiece + 100 lies behind the start, so the nearest one going back
        // is the one at the border.
        EXPECT_EQ(Find(text, {.pattern = "needle", .start = 2 * kPiece, .backward = true}), at) << at;
        // Backward, a match must end at or before the start.
        EXPECT_EQ(Find(text, {.pattern = "needle", .start = at + 5, .backward = true}), std::nullopt) << at;
        EXPECT_EQ(Find(text, {.pattern = "needle", .start = at + 6, .backward = true}), at) << at;
    }
}

TEST(StreamSearch, FindsTheStreamsOwnEdges) {
    // The three letters fill the last bytes of a stream whose second piece holds only 50, so a
    // search that wants a full piece, or stops a byte early, would miss them.
    const std::string text = DotsWith(kPiece + 50, "end", {kPiece + 47});
    EXPECT_EQ(Find(text, {.pattern = "end"}), kPiece + 47);
    EXPECT_EQ(Find(text, {.pattern = "end", .start = std::ssize(text), .backward = true}), kPiece + 47);
    EXPECT_EQ(Find("whole", {.pattern = "whole"}), 0);
    EXPECT_EQ(Find("whole", {.pattern = "whole", .start = 5, .backward = true}), 0);
    EXPECT_EQ(Find("", {.pattern = "x"}), std::nullopt);
    EXPECT_EQ(Find("short", {.pattern = "longer than it"}), std::nullopt);
    // From the end there is nothing left to read forward, and from 0 nothing backward, though the
    // text itself matches.
    EXPECT_EQ(Find("abc", {.pattern = "abc", .start = 3}), std::nullopt);
    EXPECT_EQ(Find("abc", {.pattern = "abc", .start = 0, .backward = true}), std::nullopt);
}

TEST(StreamSearch, WholeWordsTestBothNeighboursAlsoAtTheBorderOfAPiece) {
    struct Case {
        std::string text;
        std::optional<std::int64_t> found;
    };
    const Case cases[] = {
        {"words word", 6}, {"sword word.", 6}, {"word", 0}, {"(word)", 1}, {"swords", std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(Find(c.text, {.pattern = "word", .wholeWords = true}), c.found) << c.text;
    // Inside a longer word whose first letters lie in the piece before.
    for (std::int64_t at = kPiece - 6; at <= kPiece + 6; ++at) {
        // The x at `at - 1` makes this "word" part of a longer one. With `at` equal to kPiece the
        // x is the last byte of the first piece, so the search must still know it when it tests
        // the second. The real word, between blanks, begins at 2 * kPiece + 1.
        const std::string text = DotsWith(3 * kPiece, "xword", {at - 1}).replace(2 * kPiece, 6, " word ");
        EXPECT_EQ(Find(text, {.pattern = "word", .wholeWords = true}), 2 * kPiece + 1) << at;
        EXPECT_EQ(Find(text, {.pattern = "word", .start = 3 * kPiece - 1, .wholeWords = true, .backward = true}),
                  2 * kPiece + 1)
            << at;
        // Only the "xword" lies before this start, so nothing may be found.
        EXPECT_EQ(Find(text, {.pattern = "word", .start = 2 * kPiece, .wholeWords = true, .backward = true}),
                  std::nullopt)
            << at;
    }
}

TEST(StreamSearch, ComparesWithoutCaseOrExactlyAndInEveryCodePage) {
    EXPECT_EQ(Find("zip: pk..", {.pattern = "PK"}), 5);
    EXPECT_EQ(Find("zip: pk..", {.pattern = "PK", .caseSensitive = true}), std::nullopt);
    EXPECT_EQ(Find("zip: pk..PK", {.pattern = "PK", .caseSensitive = true}), 9);
    // "При" in cp866, in Windows-1251 and in KOI8-R.
    const std::string dos = "\x8F\xE0\xA8";
    EXPECT_EQ(Find("..\xCF\xF0\xE8", {.pattern = dos, .allCodePages = true}), 2);
    EXPECT_EQ(Find("...\xF0\xD2\xC9", {.pattern = dos, .allCodePages = true}), 3);
    EXPECT_EQ(Find("..\xCF\xF0\xE8", {.pattern = dos}), std::nullopt);
}

TEST(StreamSearch, TheWatcherStopsOrCancelsAndTheStreamStaysPut) {
    core::TMemoryStream stream = StreamOf(DotsWith(4 * kPiece, "needle", {3 * kPiece}));
    stream.Seek(17);
    int asked = 0;
    // The watcher says GoOn once and gives its verdict from the second question on, which ends the
    // search in the middle, well before the match at 3 * kPiece. The counter has to be set back to
    // 0 before each search.
    const auto after = [&asked](SearchVerdict verdict) {
        return [&asked, verdict](std::int64_t) { return ++asked > 1 ? verdict : SearchVerdict::GoOn; };
    };
    const SearchResult cancelled = SearchStream(stream, {.pattern = "needle"}, after(SearchVerdict::Cancel));
    EXPECT_TRUE(cancelled.cancelled);
    EXPECT_EQ(cancelled.position, std::nullopt);
    asked = 0;
    const SearchResult stopped = SearchStream(stream, {.pattern = "needle"}, after(SearchVerdict::Stop));
    EXPECT_FALSE(stopped.cancelled);
    EXPECT_EQ(stopped.position, std::nullopt);
    EXPECT_EQ(stream.GetPos(), 17);
    // Without a watcher the match is found, so the two empty results above came from the verdicts
    // and not from the text.
    EXPECT_EQ(SearchStream(stream, {.pattern = "needle"}).position, 3 * kPiece);
}

}  // namespace
}  // namespace editor
