/*
 * Lays the menu titles out in one row, draws them, and tells the owner when the bar comes into and
 * goes out of use. Drawing asks `GetItemRect` for the columns of each title, and so does the menu
 * run that finds the title under the mouse, so what is shown and what is hit agree.
 */
#include "tui/menus/menu_bar.h"

#include "resources/tui/commands.h"
#include "tui/menus/item_colors.h"
#include "tui/text/hot_text.h"
#include "tui/views/group.h"

namespace tui {

using core::TRect;

TMenuBar::TMenuBar(const TRect& bounds, TMenu ownMenu) : TMenuView(bounds, std::move(ownMenu)) {
    size = {bounds.Width(), 1};
    growMode = Grow::Right;
    options.Set(Option::PreProcess);
}

// Adds up the widths of the titles as far as `item`. Names 4 and 5 columns wide take columns 1 to
// 7 and 7 to 14, ends excluded. A separator gets an empty rectangle, which `Draw` skips.
TRect TMenuBar::GetItemRect(int item) const {
    if (item < 0 || item >= menu->Count()) return {};
    TRect rect(1, 0, 1, 1);
    for (const TMenuItem& title : std::span(menu->items).first(static_cast<std::size_t>(item + 1))) {
        rect.a.x = rect.b.x;
        if (!title.IsLine()) rect.b.x += CStrLen(title.name) + 2;
    }
    return rect;
}

void TMenuBar::Draw() {
    TDrawBuffer line(MenuColors(*this).normal);
    for (int item = 0; item < menu->Count(); ++item) {
        const TRect rect = GetItemRect(item);
        // The last title may lose its trailing blank at the edge, but none of its text.
        if (rect.Empty() || rect.b.x - 1 > size.x) continue;
        const ColorPair colors = ItemColors(item);
        line.MoveChar(rect.a.x, ' ', colors.normal, rect.Width());
        line.MoveCStr(rect.a.x + 1, menu->items[static_cast<std::size_t>(item)].name, colors);
    }
    WriteLine(0, line);
}

CommandId TMenuBar::Execute() {
    SendCommand(owner, Cmd::MenuBarOpened, this);
    const CommandId choice = TMenuView::Execute();
    SendCommand(owner, Cmd::MenuBarClosed, this);
    return choice;
}

}  // namespace tui
