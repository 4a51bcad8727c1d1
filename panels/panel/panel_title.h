#pragma once

#include <cstdint>

#include "panels/window/collapsible_view.h"

namespace panels {

class TFilePanel;

// The directory of a panel, centred on its top border. A click on the drive chooses a drive, one on the rest a
// directory.
class TPanelTitle : public TCollapsibleView {
public:
    static constexpr std::uint16_t kObjType = 3352;

    TPanelTitle(const core::TRect& bounds, TFilePanel* filePanel);
    explicit TPanelTitle(core::TStream& stream);
    void Store(core::TStream& stream) const override;

    void Draw() override;
    tui::Palette GetPalette() const override;
    void HandleEvent(tui::TEvent& event) override;

    TFilePanel* panel = nullptr;

private:
    std::string Text() const;
};

}  // namespace panels
