/*
 * Tests shared by the controls for hot keys, for selection signs and for the age of a stored view.
 */
#include "tui/dialogs/control.h"

#include "core/text/letter_case.h"
#include "tui/colors/palette.h"
#include "tui/events/keyboard.h"
#include "tui/text/hot_text.h"
#include "tui/views/group.h"

namespace tui {

bool ShowMarkers() { return Colors().showMarkers; }

bool IsHotKey(const TView& control, std::string_view caption, Key key) {
    const char hotKey = HotKeyChar(caption);
    if (hotKey == 0 || key == Key::None) return false;
    if (key == GetAltCode(hotKey)) return true;
    return control.owner && control.owner->phase == Phase::PostProcess &&
           (core::UpCase(host::CharOf(key)) == hotKey || core::UpCase(GetAltChar(key)) == hotKey);
}

bool UpgradeLoadedView(TView& view) {
    // The test has to come before the next line, which sets one of the two flags it looks for.
    const bool current = view.options.HasAny({Option::Versioned, Option::VersionedToo});
    view.options.Set(Option::Versioned);
    return current;
}

}  // namespace tui
