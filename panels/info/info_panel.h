#pragma once

#include <cstdint>

#include "core/objects/geometry.h"
#include "panels/info/info_lines.h"
#include "panels/window/collapsible_view.h"

namespace panels {

// What a half of the two-panel window shows about the other half's directory and its drive, and the text of the
// directory's information file or of the current file's description.
class TInfoPanel : public TCollapsibleView {
public:
    static constexpr std::uint16_t kObjType = 3361;

    explicit TInfoPanel(const core::TRect& bounds);
    explicit TInfoPanel(core::TStream& stream);
    void Store(core::TStream& stream) const override;
    void Awaken() override { Update(); }

    void Draw() override;
    tui::Palette GetPalette() const override;
    void HandleEvent(tui::TEvent& event) override;
    void Expand() override;

    // Asks the other half's drive for the lines again.
    void Update();
    const TInfoLines& Lines() const { return lines_; }

private:
    TInfoLines lines_;
    core::TPoint delta_;  // how far the text is scrolled
    int longest_ = 0;
};

// Makes the panel for the window, which inserts it.
TCollapsibleView* MakeInfoPanel(tui::TGroup& window, const core::TRect& bounds);

}  // namespace panels
