/*
 * Tests one cell against a query and builds the text that a replacement would give, leaving the
 * cell itself unchanged. The index of a match links the two steps: it is found in a copy that may
 * be upper-cased, then applied to the cell's own text, so upper-casing must keep the length.
 */
#include "desk/sheet/cell_search.h"

#include "core/text/letter_case.h"
#include "core/text/strings.h"
#include "desk/calculator/operators.h"
#include "desk/calculator/real_text.h"

namespace desk {
namespace {

bool IsWordChar(char c) {
    constexpr unsigned char kFirstNationalLetter = 0x80;
    return core::IsDigit(c) || c == '_' || static_cast<unsigned char>(c) >= kFirstNationalLetter ||
           IsCapital(core::UpCase(c));
}

bool IsWholeWord(std::string_view text, std::size_t begin, std::size_t end) {
    // Only the characters just outside the match count, so the wanted text may itself contain
    // blanks.
    return (begin == 0 || !IsWordChar(text[begin - 1])) && (end == text.size() || !IsWordChar(text[end]));
}

}  // namespace

std::optional<std::size_t> MatchCell(const TSheetCell& cell, const CellQuery& query, std::size_t from) {
    if (query.byValue) {
        const auto number = ParseReal(core::TrimCopy(query.text));
        // Both sides are compared after rounding to Real6, as the cell holds no finer value. A
        // later `from` finds nothing, so a repeated search ends after one match.
        if (from == 0 && number && cell.IsNumeric() && cell.value == Real6(*number)) return 0;
        return std::nullopt;
    }

    const std::string text = query.caseSensitive ? cell.text : core::UpStrCopy(cell.text);
    const std::string wanted = query.caseSensitive ? query.text : core::UpStrCopy(query.text);
    // Going on by one character lets a rejected match be followed by a good one: as a whole word,
    // "cat" in "concat cat" fails at 3 and matches at 7.
    for (std::size_t index = text.find(wanted, from); index != text.npos; index = text.find(wanted, index + 1)) {
        if (!query.wholeWords || IsWholeWord(text, index, index + wanted.size())) return index;
    }
    return std::nullopt;
}

std::optional<std::string> ReplacedText(const TSheetCell& cell, const CellQuery& query, std::size_t index,
                                        const std::string& replacement) {
    if (query.byValue) return cell.IsFormula() ? std::nullopt : std::optional(replacement);
    std::string text = cell.text;
    text.replace(index, query.text.size(), replacement);
    return text.size() > TSheetCell::kMaxText ? std::nullopt : std::optional(text);
}

}  // namespace desk
