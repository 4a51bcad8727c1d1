#pragma once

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

// The forms that those two look for: the pattern as each code page writes it, with the case table of that code page.
struct SearchForm {
    std::string pattern;
    XlatTable upperCase;
};
std::vector<SearchForm> CodePageForms(std::string_view pattern);

}  // namespace core
