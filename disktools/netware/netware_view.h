#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "panels/window/collapsible_view.h"

// A half of the panel window that lists the attached NetWare file servers: version, fault-tolerance levels,
// connections and the user's login on each.

namespace disktools {

// The lines of the view, "~" marking what is highlighted; every call asks the shell again.
std::vector<std::string> NetWareLines(bool withLevels);

class TNetWareInfoView : public panels::TCollapsibleView {
public:
    static constexpr std::uint16_t kObjType = 3362;

    explicit TNetWareInfoView(const core::TRect& bounds);
    explicit TNetWareInfoView(core::TStream& stream);

    void Draw() override;
    tui::Palette GetPalette() const override;
    void HandleEvent(tui::TEvent& event) override;
    void Expand() override;

    // Lets the owner name the view again.
    void Refresh();

    std::optional<std::string> caption;
};

panels::TCollapsibleView* MakeNetWareInfoView(tui::TGroup& window, const core::TRect& bounds);

}  // namespace disktools
