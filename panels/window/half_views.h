#pragma once

#include <cstdint>

#include "panels/window/collapsible_view.h"

namespace panels {

// What a half of the two-panel window shows.
enum class HalfMode : std::uint8_t { Information = 1, Files, Tree, QuickView, NetWare };

// Makes a view, inserts it and its companions into the window, and gives it. Null, with nothing inserted, when it
// cannot be used. The window destroys the view when the files come back; its `Retire` then destroys the companions.
using HalfViewMaker = TCollapsibleView* (*)(tui::TGroup& window, const core::TRect& bounds);

// The application sets one for each mode but `Files`. A mode without one is absent.
//
// The window sends its views `Cmd::CurrentDirChanged`; the tree also `Cmd::PanelDirChanged`, `Cmd::TreeChanged` and
// `Cmd::DriveInUse`; the quick view, or else the information panel, `Cmd::CurrentFileChanged`.
HalfViewMaker& MakerOf(HalfMode mode);

}  // namespace panels
