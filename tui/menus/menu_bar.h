#pragma once

#include "tui/menus/menu_view.h"

namespace tui {

// The line of menu titles. It sends its owner `Cmd::MenuBarOpened` and `Cmd::MenuBarClosed` around each use.
class TMenuBar : public TMenuView {
public:
    TMenuBar(const core::TRect& bounds, TMenu ownMenu);
    explicit TMenuBar(core::TStream& stream) : TMenuView(stream) {}

    void Draw() override;
    CommandId Execute() override;
    core::TRect GetItemRect(int item) const override;

protected:
    bool IsBar() const override { return true; }
};

}  // namespace tui
