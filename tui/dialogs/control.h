#pragma once

#include <string_view>

#include "tui/views/view.h"

// What the controls of a dialog have in common.

namespace tui {

// The signs that stand at both ends of an item where colours cannot tell, on a monochrome screen.
struct Markers {
    char left;
    char right;

    bool operator==(const Markers&) const = default;
};

inline constexpr Markers kSelectedMarkers{'>', '<'};
inline constexpr Markers kDefaultMarkers{')', '('};
inline constexpr Markers kNoMarkers{' ', ' '};

bool ShowMarkers();

// Whether a key calls the control with this caption: its hot key with Alt, or alone once the focused view has let it
// by.
bool IsHotKey(const TView& control, std::string_view caption, host::Key key);

// Whether a view that is being loaded was stored with the newer fields. It will be stored with them in any case.
bool UpgradeLoadedView(TView& view);

}  // namespace tui
