/*
 * Picks from one palette the colour pair for an item's text and its hot key; a disabled item gets
 * the same colour for both, so its hot key does not stand out.
 */
#pragma once

#include <cstdint>

#include "tui/views/view.h"

// The colours that menus and the status line share.

namespace tui {

inline constexpr std::uint8_t kMenuPalette[] = {2, 3, 4, 5, 6, 7};

inline ColorPair MenuColors(const TView& view, bool selected = false, bool disabled = false) {
    enum Color { kText = 1, kDisabled, kHotKey, kSelectedText, kSelectedDisabled, kSelectedHotKey };
    if (disabled)
        return selected ? view.GetColors(kSelectedDisabled, kSelectedDisabled) : view.GetColors(kDisabled, kDisabled);
    return selected ? view.GetColors(kSelectedText, kSelectedHotKey) : view.GetColors(kText, kHotKey);
}

}  // namespace tui
