#pragma once

#include <string>
#include <string_view>

#include "host/keys.h"

namespace panels {

// What the user has typed to jump to a name: its beginning or, with the setting QuickSearchType, a mask.
struct TQuickSearch {
    std::string text;
    int dots = 0;   // typed, in a mask
    int typed = 0;  // characters since the last dot of a mask, else in all

    bool Empty() const { return dots == 0 && typed == 0; }
};

void InitQuickSearch(TQuickSearch& search);
// Adds the key's character; Backspace takes the last one away.
void QuickSearchAddChar(TQuickSearch& search, host::Key key);
bool QuickSearchMatches(std::string_view name, const TQuickSearch& search);
// The cursor's column in the name, from 1; 0 when a mask does not match. `extWidth` is 0 unless the extension has a
// column of its own.
int QuickSearchCursorPos(const TQuickSearch& search, std::string_view name, int width, int extWidth);

}  // namespace panels
