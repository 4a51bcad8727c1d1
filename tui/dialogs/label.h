#pragma once

#include <string>

#include "tui/dialogs/static_text.h"

namespace tui {

// The caption of a control, drawn from its second column. A click or its hot key focuses the control.
class TLabel : public TStaticText {
public:
    TLabel(const core::TRect& bounds, std::string caption, TView* control);
    explicit TLabel(core::TStream& stream);

    void Store(core::TStream& stream) const override;

    void Draw() override;
    Palette GetPalette() const override;
    void HandleEvent(TEvent& event) override;

    TView* link = nullptr;
    bool light = false;

private:
    void FocusLink(TEvent& event);
};

}  // namespace tui
