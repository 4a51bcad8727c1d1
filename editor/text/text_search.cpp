#include "editor/text/text_search.h"

#include <algorithm>
#include <vector>

#include "core/text/letter_case.h"
#include "core/text/search.h"

namespace editor {

using core::TPoint;

namespace {

constexpr std::int32_t kLineEnd = kMaxLineLength;
constexpr std::size_t kStoredTextLength = 250;
constexpr char kNoReplacement = '\0';
constexpr std::uint16_t kCaseSensitiveBit = 0x01;
constexpr std::uint16_t kWholeWordsBit = 0x02;
constexpr std::uint16_t kAskBit = 0x04;
constexpr std::uint16_t kAllCodePagesBit = 0x08;
constexpr std::uint16_t kWholeScope = 0;
constexpr std::uint16_t kFromCursor = 1;

struct Area {
    std::int32_t first = 0;
    std::int32_t end = 0;  // excluded
};

// `before` is the character in front of the line, which the piece before it ends with; 0 for none.
bool WordBoundary(const std::string& line, std::size_t at, std::size_t length, char before) {
    const char previous = at > 0 ? line[at - 1] : before;
    if ((at > 0 || before != 0) && TEditorText::IsWordChar(previous)) return false;
    return at + length >= line.size() || !TEditorText::IsWordChar(line[at + length]);
}

constexpr core::XlatTable kExact = core::MakeIdentityTable();

// The forms of the search text, each compared through the case table of its own code page.
std::vector<core::TPreparedPattern> FoldedForms(const EditorSearch& search) {
    if (search.allCodePages && !search.replacement) return core::CodePageForms(search.text, search.caseSensitive);
    std::vector<core::TPreparedPattern> forms;
    forms.emplace_back(search.text, search.caseSensitive ? kExact : core::UpCaseTable());
    return forms;
}

// Adds to a line as much of the pieces that continue it as a hit that begins in it can reach into.
void AddWhatFollows(const TEditorText& text, std::int32_t line, std::size_t reach, std::string& shown) {
    const std::size_t wanted = shown.size() + reach;
    for (std::int32_t next = line; shown.size() < wanted && text.Lines().At(next).continues;) {
        if (++next >= text.LineCount()) break;
        shown += text.GetLine(next).substr(0, wanted - shown.size());
    }
}

char LastBefore(const TEditorText& text, std::int32_t line) {
    if (!text.ContinuesAbove(line)) return 0;
    const std::string previous = text.GetLine(line - 1);
    return previous.empty() ? 0 : previous.back();
}

// The columns of a line that the block leaves to the search; none for a line outside it.
std::optional<Area> BlockArea(const TEditorText& text, std::int32_t line, std::int32_t length) {
    const core::TRect& block = text.block;
    if (line < block.a.y || line > block.b.y) return std::nullopt;
    Area area{0, length};
    if (text.columnBlock) return Area{block.a.x, std::min(length, block.b.x)};
    if (line == block.a.y) area.first = block.a.x;
    if (line == block.b.y) area.end = std::min(length, block.b.x);
    return area;
}

}  // namespace

EditorSearch& TheEditorSearch() {
    static EditorSearch search;
    return search;
}

// The record: the search text and the replacement (a lone NUL for none) in fixed fields, then the options word (bit 0
// case-sensitive, bit 1 whole words, bit 2 ask, bit 3 all code pages), the direction (1 backward), the scope (1 the
// block) and the origin (1 the cursor). Records written before the origin was kept end after the scope.
void StoreEditorSearch(core::TStream& stream) {
    const EditorSearch& search = TheEditorSearch();
    // Texts that do not fit leave the record out; the fields never hold a cut one.
    if (search.text.size() > kStoredTextLength || search.replacement.value_or("").size() > kStoredTextLength) return;
    stream.WriteFixedStr(search.text, kStoredTextLength);
    stream.WriteFixedStr(search.replacement ? *search.replacement : std::string(1, kNoReplacement), kStoredTextLength);
    stream.Write<std::uint16_t>(static_cast<std::uint16_t>(
        (search.caseSensitive ? kCaseSensitiveBit : 0) | (search.wholeWords ? kWholeWordsBit : 0) |
        (search.ask ? kAskBit : 0) | (search.allCodePages ? kAllCodePagesBit : 0)));
    stream.Write<std::uint16_t>(search.backward ? 1 : 0);
    stream.Write<std::uint16_t>(search.inBlock ? 1 : 0);
    stream.Write<std::uint16_t>(search.fromCursor ? kFromCursor : kWholeScope);
}

void LoadEditorSearch(core::TStream& stream) {
    EditorSearch loaded;
    loaded.text = stream.ReadFixedStr(kStoredTextLength);
    std::string replacement = stream.ReadFixedStr(kStoredTextLength);
    const auto options = stream.Read<std::uint16_t>();
    const auto direction = stream.Read<std::uint16_t>();
    const auto scope = stream.Read<std::uint16_t>();
    const auto origin = stream.Remaining() > 0 ? stream.Read<std::uint16_t>() : kFromCursor;
    if (!stream.Ok()) return;
    if (replacement != std::string(1, kNoReplacement)) loaded.replacement = std::move(replacement);
    loaded.caseSensitive = (options & kCaseSensitiveBit) != 0;
    loaded.wholeWords = (options & kWholeWordsBit) != 0;
    loaded.ask = (options & kAskBit) != 0;
    loaded.allCodePages = (options & kAllCodePagesBit) != 0;
    loaded.backward = direction == 1;
    loaded.inBlock = scope == 1;
    loaded.fromCursor = origin == kFromCursor;
    TheEditorSearch() = std::move(loaded);
}

std::optional<SearchHit> FindText(const TEditorText& text, const EditorSearch& search, TPoint from,
                                  const SearchProgress& progress) {
    if (search.text.empty()) return std::nullopt;
    const bool inBlock = search.inBlock && text.BlockShown();
    if (search.inBlock && !inBlock) return std::nullopt;
    const std::vector<core::TPreparedPattern> forms = FoldedForms(search);
    if (inBlock) {
        if (!search.backward && from.y < text.block.a.y) from = text.block.a;
        if (search.backward && from.y > text.block.b.y) from = {kLineEnd, text.block.b.y};
    }
    std::size_t reach = 0;
    for (const core::TPreparedPattern& form : forms) reach = std::max(reach, form.Length());
    const std::int32_t step = search.backward ? -1 : 1;
    for (std::int32_t line = from.y; line >= 0 && line < text.LineCount(); line += step) {
        if (progress && !progress(line)) return std::nullopt;
        // A hit begins in this line, and may end in the pieces of a long line that follow it.
        std::string shown = text.GetLine(line);
        const std::int32_t length = static_cast<std::int32_t>(shown.size());
        AddWhatFollows(text, line, reach - 1, shown);
        const char before = LastBefore(text, line);
        Area area{0, length};
        if (line == from.y) {
            if (search.backward) {
                area.end = std::min(length, from.x);
            } else {
                area.first = from.x;
            }
        }
        if (inBlock) {
            const std::optional<Area> limits = BlockArea(text, line, length);
            if (!limits) {
                if (search.backward ? line < text.block.a.y : line > text.block.b.y) break;
                continue;
            }
            area.first = std::max(area.first, limits->first);
            area.end = std::min(area.end, limits->end);
        }
        if (area.first >= area.end) continue;
        std::optional<SearchHit> best;
        const std::string_view all(shown);
        for (const core::TPreparedPattern& form : forms) {
            const std::size_t size = form.Length();
            const auto first = static_cast<std::size_t>(area.first);
            const auto end = static_cast<std::size_t>(area.end);
            if (!search.backward) {
                // A hit starts inside the area, and the block, if any, holds it whole.
                std::string_view rest = all.substr(first, end - first + (inBlock ? 0 : size - 1));
                while (const auto hit = form.Find(rest)) {
                    const std::size_t at = static_cast<std::size_t>(rest.data() - all.data()) + *hit;
                    if (search.wholeWords && !WordBoundary(shown, at, size, before)) {
                        rest.remove_prefix(*hit + 1);
                        continue;
                    }
                    if (!best || static_cast<std::int32_t>(at) < best->at.x) {
                        best = SearchHit{{static_cast<std::int32_t>(at), line}, size};
                    }
                    break;
                }
            } else {
                // A hit starts before the end of the area, and the block, if any, holds it whole.
                const std::size_t last = inBlock ? end : std::min(all.size(), end - 1 + size);
                if (last < first + size) continue;
                std::string_view rest = all.substr(first, last - first);
                while (const auto hit = form.FindBack(rest)) {
                    const std::size_t at = first + *hit;
                    if (search.wholeWords && !WordBoundary(shown, at, size, before)) {
                        rest = rest.substr(0, *hit + size - 1);
                        continue;
                    }
                    if (!best || static_cast<std::int32_t>(at) > best->at.x) {
                        best = SearchHit{{static_cast<std::int32_t>(at), line}, size};
                    }
                    break;
                }
            }
        }
        if (best) return best;
    }
    return std::nullopt;
}

}  // namespace editor
