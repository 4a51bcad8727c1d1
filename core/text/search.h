#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/text/xlat_table.h"

// Fast search in a block of any size. Each routine gives the offset of the first match, or of the last if its name ends
// in `Back`. Case is ignored unless `exact`, and an empty pattern is never found.

namespace core {

std::optional<std::size_t> SearchBuf(std::string_view pattern, std::string_view buffer, bool exact);
std::optional<std::size_t> SearchBufBack(std::string_view pattern, std::string_view buffer, bool exact);

// Two characters are equal when the table gives them one image.
std::optional<std::size_t> SearchBufWith(std::string_view pattern, std::string_view buffer, const XlatTable& fold);
std::optional<std::size_t> SearchBufWithBack(std::string_view pattern, std::string_view buffer, const XlatTable& fold);

// Finds cp866 text also in Windows-1251 and KOI8-R, and in what wrong conversions between the three make of it.
std::optional<std::size_t> SearchBufAnyCodePage(std::string_view pattern, std::string_view buffer, bool exact);
std::optional<std::size_t> SearchBufAnyCodePageBack(std::string_view pattern, std::string_view buffer, bool exact);

// A pattern made ready once for many searches through one case table: two characters are equal when the table gives
// them one image.
class TPreparedPattern {
public:
    TPreparedPattern(std::string_view pattern, const XlatTable& fold);

    std::optional<std::size_t> Find(std::string_view buffer) const;
    std::optional<std::size_t> FindBack(std::string_view buffer) const;
    std::size_t Length() const { return pattern_.size(); }

    // How far the pattern may move on, by the byte under its far end; 0 where a match may end.
    struct Skips {
        std::array<std::size_t, 256> byByte;
        std::size_t afterCandidate;
    };

private:
    std::string pattern_;
    XlatTable fold_;
    Skips forward_;
    Skips backward_;
};

// The forms that the two code-page searches look for: the pattern as each code page writes it, with the case table of
// that code page unless `exact`.
std::vector<TPreparedPattern> CodePageForms(std::string_view pattern, bool exact);

}  // namespace core
