#pragma once

#include <optional>
#include <string>
#include <string_view>

// The Find command of a panel that shows a tape catalogue: it asks what to look for, searches this catalogue or all
// catalogues of its directory, lists what it found, and answers the line chosen, which the panel goes to.

namespace archives {

class TTapeCatalog;

// A line of the results: the catalogue's file name, the directory inside it without a leading "\", and the
// entry's name (".." for the directory itself or for the catalogue's root).
struct TapeFindChoice {
    std::string catalog;
    std::string inside;
    std::string name;
};

// `catalogName` is the catalogue's file, `catalog` its contents and `directory` the place the panel shows in it.
std::optional<TapeFindChoice> FindInTapeCatalogs(std::string_view catalogName, TTapeCatalog& catalog,
                                                 std::string_view directory);

}  // namespace archives
