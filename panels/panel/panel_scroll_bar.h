#pragma once

#include <cstdint>

#include "tui/views/scroll_bar.h"

namespace panels {

class TFilePanel;

// The scroll bar beside a file panel, whose value is the index of the panel's current entry. A click on an arrow
// makes the entry just past the visible page current.
class TFilePanelScrollBar : public tui::TPanelScrollBar {
public:
    static constexpr std::uint16_t kObjType = 3354;

    using TPanelScrollBar::TPanelScrollBar;
    explicit TFilePanelScrollBar(core::TStream& stream);
    void Store(core::TStream& stream) const override;

    void HandleEvent(tui::TEvent& event) override;
    int ScrollStep(tui::ScrollPart part) override;
    // Whether the bar leaves a key to the panel or the command line.
    static bool LeavesKey(tui::Key key);

    TFilePanel* panel = nullptr;

private:
    bool arrowJump_ = false;  // set by a click, for the next arrow step
};

}  // namespace panels
