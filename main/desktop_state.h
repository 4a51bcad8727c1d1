#pragma once

#include <cstdint>

#include "tui/views/view.h"

namespace korvalith {

// A view that never shows. In the desktop file it stands for the state that belongs to no window: storing it collects
// the tools' records, and loading it hands them back.
//
// After the view's fields each record has a 16-bit tag and a 16-bit length; a tag of 0 ends them.
class TDesktopStateView : public tui::TView {
public:
    static constexpr std::uint16_t kObjType = 20300;

    TDesktopStateView() : TView(core::TRect()) {}
    explicit TDesktopStateView(core::TStream& stream);
    void Store(core::TStream& stream) const override;

    bool Valid(tui::CommandId) override { return false; }
};

}  // namespace korvalith
