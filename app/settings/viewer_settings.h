#pragma once

#include <cstdint>

#include "app/settings/window_reuse.h"
#include "host/flags.h"

namespace app {

enum class ViewerFlag : std::uint16_t {
    QuickViewHex = 0x01,
    Wrap = 0x02,
    WordWrap = 0x04,
    Highlighting = 0x08,
    ExpandTabs = 0x10,
};

// What Enter or F3 does in the viewer. Other values leave the key alone.
enum class ViewerKeyAction : std::uint8_t { None, Close, NextMode };

struct ViewerSettings {
    host::Flags<ViewerFlag> flags{ViewerFlag::Highlighting, ViewerFlag::ExpandTabs};
    int tabSize = 8;  // a stored 0 counts as 8

    // From QV.INI.
    WindowReuse reuseViewers = WindowReuse::Never;
    ViewerKeyAction useEnterInViewer = ViewerKeyAction::None;
    ViewerKeyAction useF3InViewer = ViewerKeyAction::None;
};

ViewerSettings& GetViewerSettings();

}  // namespace app
