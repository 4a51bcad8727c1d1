/*
 * Finds a pattern in a buffer, forwards or backwards, exactly or by a case table, and gives the
 * offset where the match begins; an empty pattern is never found. `MakeSkips` works out how far
 * the pattern may jump and `SkipSearch` does the jumping, with reverse iterators for the backward
 * search. The searches for any code page repeat this for each form that cp866 text can take, and
 * narrow the buffer after each hit. `TPreparedPattern` keeps its skip tables for use on many
 * buffers.
 */
#include "core/text/search.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <iterator>
#include <ranges>

#include "core/text/code_pages.h"
#include "core/text/letter_case.h"

namespace core {
namespace {

constexpr XlatTable kExact = MakeIdentityTable();

// The character under the pattern's far end tells how many places can be passed over; the table is indexed by the raw
// byte, and says 0 for one that may end a match.
template <class Iterator>
TPreparedPattern::Skips MakeSkips(Iterator pattern, std::size_t length, const XlatTable& fold) {
    TPreparedPattern::Skips skips{};
    if (length == 0) return skips;
    const std::size_t last = length - 1;
    std::array<std::size_t, 256> skipByImage;
    skipByImage.fill(length);
    // Later places overwrite earlier ones, so the smallest and therefore safe jump remains. For
    // "ABCAB" A gets 1, B gets 3, C gets 2, and characters not in the pattern get the full 5.
    for (std::size_t i = 0; i < last; ++i) skipByImage[fold[static_cast<std::uint8_t>(pattern[i])]] = last - i;
    // Past a match that fails, the pattern moves as far as its last character allows.
    const std::uint8_t lastImage = fold[static_cast<std::uint8_t>(pattern[last])];
    // This must be read before the entry is set to 0. A step of 0 after a failed candidate would
    // keep the search at the same place for good.
    skips.afterCandidate = skipByImage[lastImage];
    skipByImage[lastImage] = 0;
    for (std::size_t byte = 0; byte < skips.byByte.size(); ++byte) skips.byByte[byte] = skipByImage[fold[byte]];
    return skips;
}

// How far into the text the pattern first lies. Reverse iterators make this the backward search.
template <class PatternIterator, class TextIterator>
std::optional<std::size_t> SkipSearch(PatternIterator pattern, std::size_t length, const TPreparedPattern::Skips& skips,
                                      TextIterator text, std::size_t size, const XlatTable& fold) {
    if (length == 0 || length > size) return std::nullopt;
    const auto same = [&fold](char a, char b) {
        return fold[static_cast<std::uint8_t>(a)] == fold[static_cast<std::uint8_t>(b)];
    };
    const std::size_t last = length - 1;
    // The window's far end has to lie within the text. Searching "ABABCAB" for "ABCAB" meets C at
    // offset 4, moves by 2, meets B at offset 6, and finds the match at 2.
    for (std::size_t start = 0; start + last < size;) {
        const std::size_t step = skips.byByte[static_cast<std::uint8_t>(text[start + last])];
        if (step != 0) {
            start += step;
            continue;
        }
        // The last character needs no comparison, since a step of 0 already means that it matches.
        if (std::equal(pattern, pattern + last, text + start, same)) return start;
        start += skips.afterCandidate;
    }
    return std::nullopt;
}

// The pattern as a conversion writes it, converted as it is read, so that no copy of it is made.
auto Converted(std::string_view pattern, const XlatTable& conversion) {
    // The view refers to the table and to the pattern's characters, so both must outlive it.
    return pattern | std::views::transform([&conversion](char c) { return XlatChar(c, conversion); });
}

// The skip tables lie on the stack, as the viewer searches piece after piece and nothing is allocated.
template <class Pattern>
std::optional<std::size_t> FindFirst(const Pattern& pattern, std::string_view buffer, const XlatTable& fold) {
    const auto skips = MakeSkips(pattern.begin(), pattern.size(), fold);
    return SkipSearch(pattern.begin(), pattern.size(), skips, buffer.begin(), buffer.size(), fold);
}

template <class Pattern>
std::optional<std::size_t> FindLast(const Pattern& pattern, std::string_view buffer, const XlatTable& fold) {
    const auto reversed = std::make_reverse_iterator(pattern.end());
    const auto skips = MakeSkips(reversed, pattern.size(), fold);
    const auto fromEnd = SkipSearch(reversed, pattern.size(), skips, buffer.rbegin(), buffer.size(), fold);
    if (!fromEnd) return std::nullopt;
    // The distance from the end is turned into an offset from the start: in a buffer of 10 with a
    // pattern of 3, a distance of 2 gives 5.
    return buffer.size() - *fromEnd - pattern.size();
}

// What a conversion makes of cp866 text, and the case table of the converted text.
struct FormTables {
    XlatTable conversion;
    XlatTable upperCase;
};

FormTables MakeForm(const XlatTable& first, const XlatTable& then = kExact) {
    FormTables form{first, {}};
    // Translates the entries of the first table by the second, so that one lookup does both
    // conversions in order.
    XlatBuffer(form.conversion, then);
    const XlatTable& upper = UpCaseTable();
    for (std::size_t code = 0; code < upper.size(); ++code) {
        // Carries each pair of small letter and capital over to the converted codes: A0h and 80h
        // in cp866 become E0h and C0h in Windows-1251. This needs a conversion that is one-to-one,
        // as two codes with the same image would overwrite each other and leave another entry at
        // 0.
        form.upperCase[form.conversion[code]] = form.conversion[upper[code]];
    }
    return form;
}

std::span<const FormTables> FormsFor(std::string_view pattern) {
    static std::array<FormTables, 7> forms;
    // The first form converts nothing, so its case table equals `UpCaseTable()` and shows whether
    // the forms are current. They are built at the first call and again after the case map has
    // changed.
    if (forms.front().upperCase != UpCaseTable()) {
        // After plain cp866, Windows-1251 and KOI8-R come four forms of text that was converted
        // from the wrong page. The sixth, for example, is Windows-1251 text that was taken for
        // KOI8-R and turned into cp866.
        forms = {MakeForm(kExact),
                 MakeForm(kDosWinTable),
                 MakeForm(kDosKoiTable),
                 MakeForm(kWinDosTable),
                 MakeForm(kKoiDosTable),
                 MakeForm(kDosWinTable, kKoiDosTable),
                 MakeForm(kDosKoiTable, kWinDosTable)};
    }
    // ASCII is the same in every form.
    const bool ascii = std::ranges::all_of(pattern, [](std::uint8_t code) { return code < 0x80; });
    // The unconverted form must stay first, as it is the one used for an ASCII pattern.
    return std::span(forms).first(ascii ? 1 : forms.size());
}

}  // namespace

// The skip tables are computed from the members `pattern_` and `fold_`, so these two must be
// initialized before them, which is a matter of their order in the class.
TPreparedPattern::TPreparedPattern(std::string_view pattern, const XlatTable& fold)
    : pattern_(pattern),
      fold_(fold),
      forward_(MakeSkips(pattern_.begin(), pattern_.size(), fold_)),
      backward_(MakeSkips(pattern_.rbegin(), pattern_.size(), fold_)) {}

std::optional<std::size_t> TPreparedPattern::Find(std::string_view buffer) const {
    return SkipSearch(pattern_.begin(), pattern_.size(), forward_, buffer.begin(), buffer.size(), fold_);
}

std::optional<std::size_t> TPreparedPattern::FindBack(std::string_view buffer) const {
    const auto fromEnd =
        SkipSearch(pattern_.rbegin(), pattern_.size(), backward_, buffer.rbegin(), buffer.size(), fold_);
    if (!fromEnd) return std::nullopt;
    // The backward search counts from the end of the buffer, so the distance is converted as in
    // `FindLast`.
    return buffer.size() - *fromEnd - pattern_.size();
}

std::optional<std::size_t> SearchBufWith(std::string_view pattern, std::string_view buffer, const XlatTable& fold) {
    return FindFirst(pattern, buffer, fold);
}

std::optional<std::size_t> SearchBufWithBack(std::string_view pattern, std::string_view buffer, const XlatTable& fold) {
    return FindLast(pattern, buffer, fold);
}

std::optional<std::size_t> SearchBuf(std::string_view pattern, std::string_view buffer, bool exact) {
    return SearchBufWith(pattern, buffer, exact ? kExact : UpCaseTable());
}

std::optional<std::size_t> SearchBufBack(std::string_view pattern, std::string_view buffer, bool exact) {
    return SearchBufWithBack(pattern, buffer, exact ? kExact : UpCaseTable());
}

std::optional<std::size_t> SearchBufAnyCodePage(std::string_view pattern, std::string_view buffer, bool exact) {
    std::optional<std::size_t> first;
    for (const auto& [conversion, upperCase] : FormsFor(pattern)) {
        const auto hit = FindFirst(Converted(pattern, conversion), buffer, exact ? kExact : upperCase);
        if (!hit) continue;
        first = hit;
        // The buffer now ends with this hit, so a later form can only match at the same place or
        // before it, and the last hit is the first in the text. A hit at 100 with a pattern of 4
        // leaves 104 bytes.
        buffer = buffer.substr(0, *hit + pattern.size());
    }
    return first;
}

std::optional<std::size_t> SearchBufAnyCodePageBack(std::string_view pattern, std::string_view buffer, bool exact) {
    std::optional<std::size_t> last;
    for (const auto& [conversion, upperCase] : FormsFor(pattern)) {
        // Later forms search from the best hit onwards, so what they find lies there or further
        // on. Their offsets count from `from`, which is added back.
        const std::size_t from = last.value_or(0);
        const auto hit = FindLast(Converted(pattern, conversion), buffer.substr(from), exact ? kExact : upperCase);
        if (hit) last = from + *hit;
    }
    return last;
}

std::vector<TPreparedPattern> CodePageForms(std::string_view pattern, bool exact) {
    std::vector<TPreparedPattern> forms;
    // A pattern with characters from 80h up gives seven prepared forms, an ASCII one a single
    // form. A caller that searches piece after piece thus pays for the skip tables once, but must
    // prepare the forms anew after a change of the case map.
    for (const auto& [conversion, upperCase] : FormsFor(pattern)) {
        forms.emplace_back(XlatStr(pattern, conversion), exact ? kExact : upperCase);
    }
    return forms;
}

}  // namespace core
