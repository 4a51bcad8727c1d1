#include "core/text/search.h"

#include <algorithm>
#include <array>
#include <cstdint>

#include "core/text/code_pages.h"
#include "core/text/letter_case.h"

namespace core {
namespace {

constexpr XlatTable kExact = MakeIdentityTable();

// How far into the text the pattern first lies. The character under the pattern's far end tells how many places can be
// passed over; the table is indexed by the raw byte, and says 0 for one that may end a match. Reverse iterators make
// this the backward search.
template <class Iterator>
std::optional<std::size_t> SkipSearch(Iterator pattern, std::size_t length, Iterator text, std::size_t size,
                                      const XlatTable& fold) {
    if (length == 0 || length > size) return std::nullopt;
    const auto image = [&fold](char c) { return fold[static_cast<std::uint8_t>(c)]; };
    const auto same = [&image](char a, char b) { return image(a) == image(b); };

    const std::size_t last = length - 1;
    std::array<std::size_t, 256> skipByImage;
    skipByImage.fill(length);
    for (std::size_t i = 0; i < last; ++i) skipByImage[image(pattern[i])] = last - i;
    // Past a match that fails, the pattern moves as far as its last character allows.
    const std::uint8_t lastImage = image(pattern[last]);
    const std::size_t skipAfterCandidate = skipByImage[lastImage];
    skipByImage[lastImage] = 0;

    std::array<std::size_t, 256> skip;
    for (std::size_t byte = 0; byte < skip.size(); ++byte) skip[byte] = skipByImage[fold[byte]];

    for (std::size_t start = 0; start + last < size;) {
        const std::size_t step = skip[static_cast<std::uint8_t>(text[start + last])];
        if (step != 0) {
            start += step;
            continue;
        }
        if (std::equal(pattern, pattern + last, text + start, same)) return start;
        start += skipAfterCandidate;
    }
    return std::nullopt;
}

// What a conversion makes of cp866 text, and the case table of the converted text.
struct FormTables {
    XlatTable conversion;
    XlatTable upperCase;
};

FormTables MakeForm(const XlatTable& first, const XlatTable& then = kExact) {
    FormTables form{first, {}};
    XlatBuffer(form.conversion, then);
    const XlatTable& upper = UpCaseTable();
    for (std::size_t code = 0; code < upper.size(); ++code) {
        form.upperCase[form.conversion[code]] = form.conversion[upper[code]];
    }
    return form;
}

std::span<const FormTables> FormsFor(std::string_view pattern) {
    static std::array<FormTables, 7> forms;
    if (forms.front().upperCase != UpCaseTable()) {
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
    return std::span(forms).first(ascii ? 1 : forms.size());
}

}  // namespace

std::optional<std::size_t> SearchBufWith(std::string_view pattern, std::string_view buffer, const XlatTable& fold) {
    return SkipSearch(pattern.begin(), pattern.size(), buffer.begin(), buffer.size(), fold);
}

std::optional<std::size_t> SearchBufWithBack(std::string_view pattern, std::string_view buffer, const XlatTable& fold) {
    const auto fromEnd = SkipSearch(pattern.rbegin(), pattern.size(), buffer.rbegin(), buffer.size(), fold);
    if (!fromEnd) return std::nullopt;
    return buffer.size() - *fromEnd - pattern.size();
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
        const auto hit = SearchBufWith(XlatStr(pattern, conversion), buffer, exact ? kExact : upperCase);
        if (!hit) continue;
        first = hit;
        buffer = buffer.substr(0, *hit + pattern.size());
    }
    return first;
}

std::optional<std::size_t> SearchBufAnyCodePageBack(std::string_view pattern, std::string_view buffer, bool exact) {
    std::optional<std::size_t> last;
    for (const auto& [conversion, upperCase] : FormsFor(pattern)) {
        const std::size_t from = last.value_or(0);
        const auto hit =
            SearchBufWithBack(XlatStr(pattern, conversion), buffer.substr(from), exact ? kExact : upperCase);
        if (hit) last = from + *hit;
    }
    return last;
}

std::vector<SearchForm> CodePageForms(std::string_view pattern) {
    std::vector<SearchForm> forms;
    for (const auto& [conversion, upperCase] : FormsFor(pattern))
        forms.push_back({XlatStr(pattern, conversion), upperCase});
    return forms;
}

}  // namespace core
