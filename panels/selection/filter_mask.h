#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "panels/records/file_rec_list.h"

// How the filter dialog builds a panel's filter from the extensions that the user marks.

namespace panels {

inline constexpr std::string_view kNoFiles = "- *.*";

// One line of the dialog: " *.TXT", or with the mark "√*.TXT".
struct FilterItem {
    std::string mask;  // "*.TXT"
    bool marked = false;
};

// "*.*" and the masks of the files' extensions, once each and sorted.
std::vector<FilterItem> ExtensionItems(const TFileRecList& files, bool longNames);

// What the dialog answers: the marked masks, else the focused one; `exclude` when it ended with the exclude button.
std::string FilterAnswer(const std::vector<FilterItem>& items, int focused, bool exclude);

// The panel's new filter after that answer. A mask takes back its opposite: "*.BAK" an earlier "-*.BAK", and the
// other way round; an exclusion narrows a filter that is set, rather than show all other files.
std::string CombineFilter(std::string_view current, std::string_view answer);

}  // namespace panels
