/*
 * Tests how a byte buffer is split into screen lines, both downwards and upwards. StartsDown
 * chains MeasureScreenLine calls and collects the line starts, which are compared with fixed
 * lists. Those same starts then serve as the reference for ScreenLineAbove on random text.
 */
#include "editor/viewer/screen_lines.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

namespace editor {
namespace {

std::vector<std::uint8_t> Bytes(std::string_view text) { return {text.begin(), text.end()}; }

// The starts of all screen lines, read from the top down.
std::vector<int> StartsDown(const std::vector<std::uint8_t>& bytes, const LineRules& rules) {
    std::vector<int> starts;
    for (int start = 0; start < static_cast<int>(bytes.size());) {
        starts.push_back(start);
        const int next = MeasureScreenLine(bytes, start, rules).next;
        // A measure that does not advance would loop forever, so the list ends here and the
        // comparison fails instead.
        if (next <= start) break;
        start = next;
    }
    return starts;
}

TEST(ScreenLines, EachKindOfLineEndEndsOneLineAndTwoEqualOnesTwo) {
    struct Case {
        std::string text;
        std::vector<int> starts;
    };
    // A line end at the very end of the text opens no further line: "\r\n\r\n" has starts 0 and 2
    // but none at 4.
    const Case cases[] = {
        {"a\r\nb", {0, 3}},    {"a\n\rb", {0, 3}},    {"a\rb", {0, 2}},     {"a\nb", {0, 2}},
        {"a\n\nb", {0, 2, 3}}, {"a\r\rb", {0, 2, 3}}, {"\r\n\r\n", {0, 2}},
    };
    for (const Case& c : cases) EXPECT_EQ(StartsDown(Bytes(c.text), {}), c.starts) << c.text;
}

TEST(ScreenLines, LongLinesAreCutAtTheWidthOrAfterTheLastSeparator) {
    const auto bytes = Bytes("one two three");
    EXPECT_EQ(StartsDown(bytes, {.width = 5, .wrap = WrapMode::Width}), (std::vector{0, 5, 10}));
    // From 0 the width covers "one t", whose last separator is at 3, so the next line starts at 4.
    // From 8 the five bytes of "three" just fit.
    EXPECT_EQ(StartsDown(bytes, {.width = 5, .wrap = WrapMode::Words}), (std::vector{0, 4, 8}));
    // Without a separator after the first byte, a word line is cut at the width too.
    EXPECT_EQ(StartsDown(Bytes(" abcdefgh"), {.width = 4, .wrap = WrapMode::Words}), (std::vector{0, 4, 8}));
    // Without wrapping, 255 bytes a line.
    EXPECT_EQ(StartsDown(std::vector<std::uint8_t>(300, 'x'), {}), (std::vector{0, 255}));
}

TEST(ScreenLines, GoingUpFindsEveryLineThatGoingDownShowed) {
    // The fixed seed gives the same texts in each run, so a reported round can be repeated.
    std::mt19937 random(7);
    // Few letters and many separators and line ends make mixed pairs and empty lines frequent.
    const std::string alphabet = "ab \t\r\n.";
    for (int round = 0; round < 300; ++round) {
        std::vector<std::uint8_t> bytes(random() % 120);
        for (auto& byte : bytes) byte = static_cast<std::uint8_t>(alphabet[random() % alphabet.size()]);
        for (const LineRules rules : {LineRules{}, LineRules{.width = 7, .tabWeight = 3, .wrap = WrapMode::Width},
                                      LineRules{.width = 6, .tabWeight = 2, .wrap = WrapMode::Words}}) {
            const std::vector<int> starts = StartsDown(bytes, rules);
            // Begins at 1 because the first line has none above it. An empty text has no starts
            // and checks nothing.
            for (std::size_t line = 1; line < starts.size(); ++line) {
                ASSERT_EQ(ScreenLineAbove(bytes, starts[line], rules), starts[line - 1])
                    << "round " << round << ", line " << line;
            }
        }
    }
}

}  // namespace
}  // namespace editor
