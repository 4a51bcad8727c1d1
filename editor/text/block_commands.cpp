/*
 * Works on a marked block in one go: a command fetches the lines as shown, builds the new ones in
 * a list of its own and hands that to ReplaceLines or ReplaceByFileLines, so a refusal on the way
 * leaves the text alone and a finished command is one change. The block is noted before the
 * replacement and put back after it, so the same places stay marked. BlockExpressions and
 * FormatBlockResult change nothing; they serve calculating with a block.
 */
#include "editor/text/block_commands.h"

#include <algorithm>
#include <cstdio>

#include "core/text/code_pages.h"
#include "core/text/letter_case.h"

namespace editor {

using core::TPoint;

namespace {

std::string Converted(std::string text, BlockCase kind) {
    switch (kind) {
        case BlockCase::Upper: core::UpStr(text); break;
        case BlockCase::Lower: core::LowStr(text); break;
        case BlockCase::Capitalized: core::Capitalize(text); break;
        case BlockCase::SwapLayout: text = core::SwapKeyboardLayout(text); break;
    }
    return text;
}

}  // namespace

std::int32_t LastBlockLine(const TEditorText& text) {
    const std::int32_t last = std::min(text.block.b.y, text.LineCount() - 1);
    return text.block.b.x == 0 && last > text.block.a.y && !text.columnBlock ? last - 1 : last;
}

EditRefusal IndentBlock(TEditorText& text) {
    if (!text.BlockShown()) return EditRefusal::None;
    const std::int32_t first = text.block.a.y;
    const std::int32_t last = LastBlockLine(text);
    std::vector<std::string> lines;
    for (std::int32_t line = first; line <= last; ++line) {
        std::string shown = text.GetLine(line);
        // A piece that goes on a long line has no indent of its own.
        if (text.ContinuesAbove(line)) {
            lines.push_back(std::move(shown));
            continue;
        }
        // This returns before ReplaceLines, so no line is indented when one of them has no room
        // for the blank.
        if (static_cast<int>(shown.size()) >= kMaxLineLength) return EditRefusal::LineTooLong;
        lines.push_back(shown.empty() ? shown : ' ' + shown);
    }
    const core::TRect block = text.block;
    text.ReplaceLines(first, last - first + 1, lines);
    text.block = block;
    text.SetCursor({0, first});
    return EditRefusal::None;
}

EditRefusal UnindentBlock(TEditorText& text) {
    if (!text.BlockShown()) return EditRefusal::None;
    const std::int32_t first = text.block.a.y;
    const std::int32_t last = LastBlockLine(text);
    std::vector<std::string> lines;
    bool changed = false;
    for (std::int32_t line = first; line <= last; ++line) {
        std::string shown = text.GetLine(line);
        if (text.ContinuesAbove(line)) {
            lines.push_back(std::move(shown));
            continue;
        }
        if (!shown.empty() && shown[0] != ' ') {
            if (!text.rules.unlimitUnindent) return EditRefusal::None;
        } else if (!shown.empty()) {
            shown.erase(0, 1);
            changed = true;
        }
        lines.push_back(std::move(shown));
    }
    // Without this, a block that has no blank to give up would still add an undo step.
    if (!changed) return EditRefusal::None;
    const core::TRect block = text.block;
    text.ReplaceLines(first, last - first + 1, lines);
    text.block = block;
    text.SetCursor({0, first});
    return EditRefusal::None;
}

SortRefusal SortBlock(TEditorText& text, bool descending) {
    if (!text.columnBlock) return SortRefusal::NotColumnBlock;
    if (!text.IsBlockMarked()) return SortRefusal::None;
    // A long line moves as one, with all its pieces, and is keyed by its first piece.
    std::int32_t first = text.block.a.y;
    while (text.ContinuesAbove(first)) --first;
    std::int32_t last = std::min(text.block.b.y, text.LineCount() - 1);
    while (last + 1 < text.LineCount() && text.Lines().At(last).continues) ++last;
    struct Keyed {
        std::string key;
        std::string line;
    };
    std::vector<Keyed> lines;
    for (std::int32_t line = first; line <= last; ++line) {
        std::string shown = text.GetLine(line);
        if (line > first && text.ContinuesAbove(line)) {
            lines.back().line += shown;
            continue;
        }
        // A line that ends left of the columns gets an empty key, where substr would throw for a
        // start past the end; it sorts first in ascending order.
        const std::size_t from = std::min<std::size_t>(shown.size(), static_cast<std::size_t>(text.block.a.x));
        std::string key = shown.substr(from, static_cast<std::size_t>(text.block.b.x - text.block.a.x));
        lines.push_back({std::move(key), std::move(shown)});
    }
    std::stable_sort(lines.begin(), lines.end(), [descending](const Keyed& left, const Keyed& right) {
        // Swapping the operands, rather than reversing the sorted list, keeps equal keys in their
        // old order when descending too.
        return descending ? right.key < left.key : left.key < right.key;
    });
    std::vector<std::string> sorted;
    for (Keyed& keyed : lines) sorted.push_back(std::move(keyed.line));
    const core::TRect block = text.block;
    // The pieces of long lines were joined above, so the text cuts them anew. That can change the
    // number of lines and move the block, which is why its old places are put back.
    text.ReplaceByFileLines(first, last - first + 1, sorted);
    text.block = block;
    return SortRefusal::None;
}

void ConvertBlockCase(TEditorText& text, BlockCase kind) {
    if (!text.BlockShown()) return;
    const core::TRect block = text.block;
    const std::int32_t first = block.a.y;
    const std::int32_t last = text.columnBlock ? std::min(block.b.y, text.LineCount() - 1) : LastBlockLine(text);
    std::vector<std::string> lines;
    for (std::int32_t line = first; line <= last; ++line) {
        std::string shown = text.GetLine(line);
        std::size_t from = 0;
        std::size_t to = shown.size();
        if (text.columnBlock || line == first) from = std::min<std::size_t>(to, static_cast<std::size_t>(block.a.x));
        if (text.columnBlock || (line == block.b.y && block.b.x > 0)) {
            to = std::min<std::size_t>(to, static_cast<std::size_t>(block.b.x));
        }
        if (from < to) shown.replace(from, to - from, Converted(shown.substr(from, to - from), kind));
        lines.push_back(std::move(shown));
    }
    text.ReplaceLines(first, last - first + 1, lines);
    text.block = block;
}

std::vector<std::string> BlockExpressions(const TEditorText& text) {
    std::vector<std::string> out;
    if (!text.IsBlockMarked()) return out;
    const core::TRect& block = text.block;
    const std::int32_t last = text.columnBlock ? std::min(block.b.y, text.LineCount() - 1) : block.a.y;
    for (std::int32_t line = block.a.y; line <= last; ++line) {
        const std::string shown = text.GetLine(line);
        const std::size_t from = std::min<std::size_t>(shown.size(), static_cast<std::size_t>(block.a.x));
        // Of a stream block over several lines, the first line is taken to its end.
        const std::size_t width = block.a.y == block.b.y || text.columnBlock
                                      ? static_cast<std::size_t>(block.b.x - block.a.x)
                                      : std::string::npos;
        std::string part = shown.substr(from, width);
        std::erase_if(part, [](char c) { return c == ' ' || c == '\t'; });
        out.push_back(std::move(part));
    }
    return out;
}

std::string FormatBlockResult(long double value) {
    char buffer[128];
    std::snprintf(buffer, sizeof buffer, "%.20Lf", value);
    std::string text = buffer;
    // 2.5 is printed with 20 decimals and cut back to 2.5; 3 loses its zeros and then its point.
    // An infinity or NaN is printed without a point and stays as it is.
    if (text.find('.') != std::string::npos) {
        while (text.back() == '0') text.pop_back();
        if (text.back() == '.') text.pop_back();
    }
    return text;
}

}  // namespace editor
