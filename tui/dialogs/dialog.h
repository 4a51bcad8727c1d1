#pragma once

#include <string>

#include "tui/views/window.h"

namespace tui {

// A window of controls. Esc cancels it; Enter and a right click press its default button.
class TDialog : public TWindow {
public:
    TDialog(const core::TRect& bounds, std::string dialogTitle, Numbering numbering = Numbering::None);
    explicit TDialog(core::TStream& stream);

    Palette GetPalette() const override;
    void HandleEvent(TEvent& event) override;
    bool Valid(CommandId command) override;

private:
    bool ClosesOnCancel(const TEvent& event) const;
};

// The colours of an ordinary dialog, for other views that hold controls.
Palette DialogPalette();

}  // namespace tui
