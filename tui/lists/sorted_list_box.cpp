/*
 * Finds items by a typed prefix. Only the length of the prefix is kept, in `searchPos_`; its
 * characters are read back from the focused item's key, so the focus and the length have to change
 * together.
 */
#include "tui/lists/sorted_list_box.h"

#include "core/text/letter_case.h"

using namespace core;

namespace tui {
namespace {

bool IsLetter(char c) { return UpCase(c) != LowCase(c); }

}  // namespace

bool TypeAhead::HandleKey(TListViewer& list, Key key, const KeyOf& keyOf) {
    const char c = host::CharOf(key);
    const bool back = key == Key::Backspace;
    if (list.range == 0 || (back ? searchPos_ == 0 : static_cast<std::uint8_t>(c) < ' ')) return false;

    const std::string current = keyOf(list.focused);
    std::string wanted = current.substr(0, back ? searchPos_ - 1 : searchPos_);
    if (!back) wanted += c;
    if (Find(list, wanted, keyOf)) return true;

    // With "re" matched in "readme.txt", a "." that finds nothing as "re." searches for "readme."
    // instead. A letter is used up even when nothing is found.
    const std::size_t dot = c == '.' ? current.find('.', searchPos_) : std::string::npos;
    return (dot != std::string::npos && Find(list, current.substr(0, dot + 1), keyOf)) || IsLetter(c);
}

bool TypeAhead::Find(TListViewer& list, std::string_view prefix, const KeyOf& keyOf) {
    for (int item = 0; item < list.range; ++item) {
        if (!StartsWithNoCase(keyOf(item), prefix)) continue;
        // `WithTypeAhead::FocusItem` resets the search, so the new length has to be stored after
        // this call.
        list.FocusItem(item);
        list.cursorIndent = searchPos_ = static_cast<int>(prefix.size());
        list.DrawView();
        return true;
    }
    return false;
}

}  // namespace tui
