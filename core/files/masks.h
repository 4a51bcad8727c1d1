#pragma once

#include <string>
#include <string_view>
#include <vector>

// Matching names against masks. "?" takes one character, "*" any run, "[a-c]" and "[^a-c]" one of a set; double quotes
// switch the sets off. An escape in a name counts as one character. No mask takes more than length x length steps.

namespace core {

// These two compare case exactly; all that follow ignore it.
bool MatchWildcardPattern(std::string_view mask, std::string_view name, bool quoted = false);
bool MatchNormalizedMask(std::string_view mask, std::string_view name);

// Matches name and extension apart. "*.*" matches every name, and "*." those without an extension.
bool MatchSingleMask(std::string_view name, std::string_view mask);

// Masks separated by "," or ";". One that begins with "-" excludes, and the last that matches decides.
bool MatchFilterList(std::string_view name, std::string_view list);
// The same with only the masks that end in a separator.
bool MatchDirFilterList(std::string_view name, std::string_view list);
// Masks separated by ";", compared as 8.3 fields.
bool MatchShortFilterList(std::string_view name, std::string_view list);

// A list of extension masks such as "exe;r[0-9]?;-r00;." ready to be tested often; "." stands for no extension.
struct PreparedMaskList {
    struct Item {
        std::string mask;
        bool excludes = false;
    };

    std::string text;
    std::vector<Item> exact;  // in the order in which they decide
    std::vector<Item> starred;
};

PreparedMaskList PrepareMaskList(std::string_view text);
bool MatchPreparedMaskList(std::string_view name, const PreparedMaskList& list);

// What to search a directory for, and whether the names found must still pass `MatchFilterList`.
struct SearchMask {
    std::string pattern;
    bool needsFilter = false;
};
SearchMask GetSearchMask(std::string_view mask, bool allowDosMask);

}  // namespace core
