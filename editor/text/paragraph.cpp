/*
 * Refills the words of a marked block between the margins and aligns the resulting lines.
 * FormatBlock gathers the block's lines, FormatParagraph breaks their words into new lines and
 * indents these, with JustifyLine stretching the full ones, and the result replaces the block. The
 * whole block is one paragraph: blank lines and old line breaks in it merely separate words.
 */
#include "editor/text/paragraph.h"

#include <algorithm>

#include "editor/text/block_commands.h"

namespace editor {

namespace {

constexpr char kBlank = ' ';
constexpr char kQuote = '"';
constexpr int kWidest = kMaxLineLength - 1;

// Words split at blanks outside double quotes.
void SplitWords(const std::string& line, std::vector<std::string>& words) {
    std::string word;
    // Starts anew for each line, so a quote left open reaches only to the end of its own line.
    bool quoted = false;
    for (const char c : line) {
        if (c == kQuote) quoted = !quoted;
        if (c == kBlank && !quoted) {
            // Runs of blanks make no empty words. The clear below gives the moved-from string a
            // known state.
            if (!word.empty()) words.push_back(std::move(word));
            word.clear();
        } else {
            word += c;
        }
    }
    if (!word.empty()) words.push_back(std::move(word));
}

}  // namespace

void JustifyLine(std::string& line, int width) {
    // Without a blank there is no gap to widen.
    if (line.find(kBlank) == std::string::npos) return;
    // Each pass adds one blank to every gap from the left until the width is reached, so the left
    // gaps get the surplus: "a b c" at width 8 gets one in both gaps, then one more in the first.
    while (static_cast<int>(line.size()) < width) {
        bool widened = false;
        for (std::size_t at = 0; at < line.size() && static_cast<int>(line.size()) < width; ++at) {
            if (line[at] != kBlank) continue;
            std::size_t end = at;
            while (end < line.size() && line[end] == kBlank) ++end;
            line.insert(end, 1, kBlank);
            // Continues behind the gap just widened; otherwise its blanks would be found again in
            // the same pass.
            at = end + 1;
            widened = true;
        }
        if (!widened) return;
    }
}

std::vector<std::string> FormatParagraph(const std::vector<std::string>& lines, Alignment alignment, Margins margins) {
    // The right margin comes first because it bounds the other two. Both then lie below it, so a
    // line has room for at least one character.
    margins.right = std::clamp(margins.right, 1, kWidest);
    margins.left = std::clamp(margins.left, 0, margins.right - 1);
    margins.indent = std::clamp(margins.indent, 0, margins.right - 1);
    std::vector<std::string> words;
    for (const std::string& line : lines) SplitWords(line, words);

    std::vector<std::string> out;
    std::vector<std::string> pieces;
    std::string current;
    const auto widthOf = [&](bool first) {
        // In a justified paragraph the first line has its own indent in place of the left margin:
        // with left 0, right 78 and indent 5 it holds 73 characters, the others 78.
        return margins.right - (first && alignment == Alignment::Justify ? margins.indent : margins.left);
    };
    for (const std::string& word : words) {
        const int width = widthOf(pieces.empty());
        const int needed = static_cast<int>(current.size() + (current.empty() ? 0 : 1) + word.size());
        // A word wider than the line is not cut but gets a line to itself, as an empty `current`
        // is not pushed.
        if (!current.empty() && needed > width) {
            pieces.push_back(std::move(current));
            current.clear();
        }
        if (!current.empty()) current += kBlank;
        current += word;
    }
    // Without any words one empty line still results.
    if (!current.empty() || pieces.empty()) pieces.push_back(std::move(current));

    for (std::size_t index = 0; index < pieces.size(); ++index) {
        std::string line = std::move(pieces[index]);
        const bool first = index == 0;
        const bool last = index + 1 == pieces.size();
        const int width = widthOf(first);
        const int length = static_cast<int>(line.size());
        int indent = margins.left;
        switch (alignment) {
            case Alignment::Justify:
                // The last line keeps its single blanks.
                if (!last) JustifyLine(line, width);
                indent = first ? margins.indent : margins.left;
                break;
            // With left 10, right 70 and a length of 20, the indent is 10 + (60 - 20) / 2 = 30.
            case Alignment::Center: indent = margins.left + std::max(0, (width - length) / 2); break;
            case Alignment::Right: indent = margins.right - length > 0 ? margins.right - length : margins.left; break;
            case Alignment::Left: break;
        }
        // Keeps indent and text together within kMaxLineLength; the inner max keeps the upper
        // bound from falling below 0.
        indent = std::clamp(indent, 0, std::max(0, kMaxLineLength - static_cast<int>(line.size())));
        if (!line.empty()) line.insert(0, static_cast<std::size_t>(indent), kBlank);
        out.push_back(std::move(line));
    }
    return out;
}

void FormatBlock(TEditorText& text, Alignment alignment) {
    if (!text.BlockShown() || text.columnBlock) return;
    const std::int32_t first = text.block.a.y;
    const std::int32_t last = LastBlockLine(text);
    std::vector<std::string> lines;
    // The pieces of a long line are one line of words.
    for (std::int32_t line = first; line <= last; ++line) {
        // The first line always starts an entry, even when it continues a line above the block, so
        // `lines.back()` exists.
        if (line > first && text.ContinuesAbove(line)) {
            lines.back() += text.GetLine(line);
        } else {
            lines.push_back(text.GetLine(line));
        }
    }
    const std::vector<std::string> formatted =
        FormatParagraph(lines, alignment, {text.leftMargin, text.rightMargin, text.paragraphIndent});
    text.SetCursor({0, first});
    // The new lines are lines of the file in their own right, so they must not inherit the
    // continuations of the old pieces, as ReplaceLines would have it.
    text.ReplaceByFileLines(first, last - first + 1, formatted);
    text.block = {{0, first}, {0, first + static_cast<std::int32_t>(formatted.size())}};
    text.blockVisible = true;
}

}  // namespace editor
