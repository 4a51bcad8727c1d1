#pragma once

#include <cstdint>

#include "tui/views/window.h"

namespace panels {

class TDirTreeWindowView;

// A drive's directory tree in a window of its own. Enter, or a click, takes the active file panel to the directory.
class TDirTreeWindow : public tui::TWindow {
public:
    static constexpr std::uint16_t kObjType = 3332;

    // On the current directory of a drive: 1 is A:, and 0 the current one. Invalid when the tree cannot be read.
    TDirTreeWindow(const core::TRect& bounds, int drive);
    explicit TDirTreeWindow(core::TStream& stream);
    void Store(core::TStream& stream) const override;

    tui::Palette GetPalette() const override;
    void HandleEvent(tui::TEvent& event) override;

    TDirTreeWindowView* tree = nullptr;
};

}  // namespace panels
