#pragma once

#include "tui/menus/menu_view.h"

namespace tui {

// A framed menu that takes its size from its items, and scrolls when they do not fit its owner:
//
//     TMenuBox box(bounds, menu);
//     const CommandId choice = Desktop()->ExecView(box);
//
// Only the top left corner of the bounds counts; add `kCentered` to the options to centre the box instead.
class TMenuBox : public TMenuView {
public:
    TMenuBox(const core::TRect& bounds, TMenu& shownMenu, TMenuView* parent = nullptr);
    explicit TMenuBox(core::TStream& stream);

    core::TRect CalcBounds(core::TPoint delta) override;
    void Draw() override;
    CommandId Execute() override;
    core::TRect GetItemRect(int item) const override;
    void SizeToItems();

    int topItem = 0;
    // The least room for the items' texts, for a box that is to be wider than they are.
    int leastTextWidth = 0;

protected:
    bool IsBar() const override { return false; }

private:
    core::TRect FittedBounds() const;
    void ScrollToCurrent();
    void DrawItem(int y, int item);

    core::TPoint anchor_;  // where the box stands when there is room
};

// A box that turns Ctrl with a hot key, and the items' shortcuts, into commands.
class TPopupMenu : public TMenuBox {
public:
    using TMenuBox::TMenuBox;

    void HandleEvent(TEvent& event) override;
};

}  // namespace tui
