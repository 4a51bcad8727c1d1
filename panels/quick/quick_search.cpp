/*
 * Builds up the text of a quick search key by key, tests names against it and works out where the
 * cursor belongs in a name. The setting, read anew in each call, decides whether the text is a
 * mask or a plain beginning of the name. A mask is kept ending in a star, and `dots` and `typed`
 * record how far the typing has got in it.
 */
#include "panels/quick/quick_search.h"

#include <algorithm>

#include "app/settings/panel_settings.h"
#include "core/files/masks.h"
#include "core/files/paths.h"
#include "core/text/letter_case.h"

namespace panels {
namespace {

using namespace core;

constexpr std::size_t kMaxTextLength = 250;
constexpr std::string_view kDotAndStar = ".*";
constexpr std::size_t kQuotedLength = 3;

bool ByMask() { return app::GetPanelSettings().quickSearchByMask; }

// The characters of a mask's last part.
int CountTyped(std::string_view mask) {
    // Without a dot, rfind gives npos, and adding 1 wraps it to 0, so the whole mask is counted.
    mask.remove_prefix(mask.rfind('.') + 1);
    return static_cast<int>(std::count_if(mask.begin(), mask.end(), [](char c) { return c != '"' && c != '*'; }));
}

void AddToMask(TQuickSearch& search, char c) {
    if (c == '*' || c == '"') return;
    if (c == '.') {
        search.text += kDotAndStar;
        ++search.dots;
        search.typed = 0;
        return;
    }
    // Goes in before the closing star: typing "a.b" gives "a*", "a*.*" and then "a*.b*". A bracket
    // is quoted so that it stands for itself, yet counts as one typed character.
    search.text.insert(search.text.size() - 1, c == '[' || c == ']' ? std::string{'"', c, '"'} : std::string{c});
    ++search.typed;
}

void TakeFromMask(TQuickSearch& search) {
    std::string& text = search.text;
    if (text.size() <= 1) return;
    if (text.ends_with(kDotAndStar)) {
        text.resize(text.size() - kDotAndStar.size());
        --search.dots;
    } else {
        // A typed quote is never taken in, so a quote before the star closes a quoted bracket, and
        // all three characters go.
        const std::size_t length = text.ends_with("\"*") ? kQuotedLength : 1;
        text.erase(text.size() - 1 - length, length);
    }
    // Counted afresh, since the dot had set it to 0: going back from "a*.*" to "a*" must give 1.
    search.typed = CountTyped(text);
}

// From 1.
int PlaceInName(const TQuickSearch& search, std::string_view name) {
    std::size_t start = 0;
    // For "a*.b*" and "abc.bat" the start is 4 and the place 6, just after the typed "b". A name
    // with fewer dots stops at its last one.
    for (int dot = 0; dot < search.dots && name.find('.', start) != name.npos; ++dot) start = name.find('.', start) + 1;
    return static_cast<int>(start) + search.typed + 1;
}

}  // namespace

void InitQuickSearch(TQuickSearch& search) { search = {.text = ByMask() ? "*" : ""}; }

void QuickSearchAddChar(TQuickSearch& search, host::Key key) {
    const bool erases = key == host::Key::Backspace;
    const char c = host::CharOf(key);
    if (!erases && (c == '\0' || search.text.size() >= kMaxTextLength)) return;

    if (ByMask()) {
        // A text without the star was typed while the setting was off, so the search starts again.
        if (!search.text.ends_with('*')) InitQuickSearch(search);
        return erases ? TakeFromMask(search) : AddToMask(search, c);
    }
    if (!erases) {
        search.text += c;
    } else if (!search.text.empty()) {
        search.text.pop_back();
    }
    search.typed = static_cast<int>(search.text.size());
}

bool QuickSearchMatches(std::string_view name, const TQuickSearch& search) {
    return ByMask() ? MatchSingleMask(name, search.text) : StartsWithNoCase(name, search.text);
}

int QuickSearchCursorPos(const TQuickSearch& search, std::string_view name, int width, int extWidth) {
    if (ByMask() && !QuickSearchMatches(name, search)) return 0;
    const int place = PlaceInName(search, name);
    if (extWidth == 0) return std::min(place, width);

    const int dotPlace = static_cast<int>(SplitPath(name).name.size()) + 1;
    // The extension is set flush right. With a width of 12 and 3 for the extension, place 5 in
    // "abc.txt" becomes column 10, while places up to the dot stay within the first 9.
    return place > dotPlace ? std::min(width - extWidth + place - dotPlace, width) : std::min(place, width - extWidth);
}

}  // namespace panels
