/*
 * Sizes a framed menu box to its items, keeps it within its owner, and draws the frame and the
 * part of the menu that fits. `Execute` fits the box before it starts the menu loop, and each
 * `Draw` first scrolls the current item into sight. `topItem` ties the parts together: drawing and
 * `GetItemRect` both count lines from it. The popup variant also turns keys into commands before
 * the base class sees them.
 */
#include "tui/menus/menu_box.h"

#include <algorithm>

#include "tui/events/keyboard.h"
#include "tui/menus/item_colors.h"
#include "tui/text/hot_text.h"
#include "tui/views/glyphs.h"
#include "tui/views/group.h"

namespace tui {

using core::TPoint;
using core::TRect;
using glyph::kSingle;

namespace {

constexpr int kMinWidth = 10;
constexpr int kFrameLines = 2;
constexpr int kBorder = 2;  // a blank and the frame
constexpr int kTextInset = 3;
constexpr int kScrollMarkColumn = 4;

// The least box width for the item. A name of 4 and a key of 6 columns need 4 + 6 + 6 + 2 = 18; a
// submenu needs 3 beyond its name for the arrow.
int ItemWidth(const TMenuItem& item) {
    const int plain = CStrLen(item.name) + 2 * kTextInset;
    if (item.subMenu) return plain + 3;
    return item.param.empty() ? plain : plain + CStrLen(item.param) + 2;
}

// Moves a box back inside the room rather than cutting it: wanted at 70 with length 20 in a room
// of 80, it starts at 60. The caller has already limited the length to the room.
int Place(int wanted, int length, int room, bool centred) {
    return centred ? (room - length) / 2 : std::max(std::min(wanted, room - length), 0);
}

TDrawBuffer BoxLine(int width, char left, char fill, char right, Attr attr) {
    TDrawBuffer line(attr);
    line.MoveChar(kBorder, fill, attr, width - 2 * kBorder);
    line[kBorder - 1].ch = left;
    line[width - kBorder].ch = right;
    return line;
}

}  // namespace

TMenuBox::TMenuBox(const TRect& bounds, TMenu& shownMenu, TMenuView* parent)
    : TMenuView(bounds, shownMenu, parent), anchor_(origin) {
    state.Set(State::Shadow);
    options.Set(Option::PreProcess);
}

TMenuBox::TMenuBox(core::TStream& stream) : TMenuView(stream), anchor_(origin) {}

TRect TMenuBox::FittedBounds() const {
    TPoint wanted{std::max(kMinWidth, leastTextWidth + 2 * kTextInset), menu->Count() + kFrameLines};
    for (const TMenuItem& item : menu->items) wanted.x = std::max(wanted.x, ItemWidth(item));
    // Without an owner there is no room to fit into, so the box takes its full size.
    if (!owner) return {anchor_, anchor_ + wanted};

    const TPoint room = owner->size;
    const TPoint fitted{std::min(wanted.x, room.x), std::min(wanted.y, room.y)};
    const TPoint corner{Place(anchor_.x, fitted.x, room.x, options.Has(Option::CenterX)),
                        Place(anchor_.y, fitted.y, room.y, options.Has(Option::CenterY))};
    return {corner, corner + fitted};
}

void TMenuBox::SizeToItems() {
    // Must come before `Locate`, which may move the origin. `CalcBounds` fits from the anchor each
    // time, so a box pushed aside by a small owner can go back when there is room again.
    anchor_ = origin;
    Locate(FittedBounds());
}

TRect TMenuBox::CalcBounds(TPoint) { return FittedBounds(); }

CommandId TMenuBox::Execute() {
    SizeToItems();
    return TMenuView::Execute();
}

TRect TMenuBox::GetItemRect(int item) const {
    // Only items scrolled off the top are refused. One past the bottom gets a line outside the
    // items' area.
    if (item < topItem) return {};
    const int y = 1 + item - topItem;
    return {kBorder, y, size.x - kBorder, y + 1};
}

void TMenuBox::ScrollToCurrent() {
    const int lines = std::max(size.y - kFrameLines, 1);
    // Scrolls no further than needed: with 5 lines, top item 0 and current item 7, the top becomes
    // 3.
    if (CurrentItem()) topItem = std::clamp(topItem, current - lines + 1, current);
    // Leaves no empty lines at the end while items are hidden above, for instance after the box
    // has grown.
    topItem = std::max(std::min(topItem, menu->Count() - lines), 0);
}

void TMenuBox::Draw() {
    ScrollToCurrent();
    const int lines = size.y - kFrameLines;
    for (int line = 0; line < lines; ++line) DrawItem(1 + line, topItem + line);

    const Attr attr = MenuColors(*this).normal;
    const auto drawEdge = [&](int y, char left, char right, bool more, char mark) {
        TDrawBuffer line = BoxLine(size.x, left, kSingle.horizontal, right, attr);
        // The blanks around the mark cut it out of the frame line, and it shows only while there
        // are items beyond that edge.
        if (more) line.MoveStr(kScrollMarkColumn, std::string{' ', mark, ' '}, attr);
        WriteLine(y, line);
    };
    drawEdge(0, kSingle.topLeft, kSingle.topRight, topItem > 0, glyph::kUp);
    drawEdge(size.y - 1, kSingle.bottomLeft, kSingle.bottomRight, topItem + lines < menu->Count(), glyph::kDown);
}

void TMenuBox::DrawItem(int y, int item) {
    const Attr attr = MenuColors(*this).normal;
    const TMenuItem* shown = item < menu->Count() ? &menu->items[static_cast<std::size_t>(item)] : nullptr;
    if (shown && shown->IsLine()) {
        return WriteLine(y, BoxLine(size.x, kSingle.leftTee, kSingle.horizontal, kSingle.rightTee, attr));
    }
    WriteLine(y, BoxLine(size.x, kSingle.vertical, ' ', kSingle.vertical, attr));
    if (!shown) return;

    // Written by itself, so that a text too long for the screen stops at the frame.
    const ColorPair colors = ItemColors(item);
    const int width = size.x - 2 * kBorder;
    TDrawBuffer text(colors.normal);
    // Column 1 here is column 3 of the box, because the text is written from the border on.
    const int nameEnd = text.MoveCStr(1, shown->name, colors);
    if (shown->subMenu) {
        text[width - 2].ch = glyph::kRight;
    } else {
        const std::string key(ShownKey(*shown));
        // The key ends one column short of the right edge, but gives way to a long name, so that
        // at least one blank stays between them.
        text.MoveCStr(std::max(width - 1 - CStrLen(key), nameEnd + 1), key, colors);
    }
    WriteLine(kBorder, y, width, 1, text);
}

void TPopupMenu::HandleEvent(TEvent& event) {
    if (event.what == EventKind::KeyDown) {
        const int index = FindItem(GetCtrlChar(event.keyCode));
        // A Ctrl letter is tried as a hot key first, and any other key as a shortcut in the whole
        // menu.
        const TMenuItem* item =
            index != TMenu::kNone ? &menu->items[static_cast<std::size_t>(index)] : HotKey(event.keyCode);
        // An Alt letter that gave no command is swallowed here. The base class would otherwise
        // open this box for it when it matches a hot key.
        if (!IssueCommand(item, event) && GetAltChar(event.keyCode) != 0) ClearEvent(event);
    }
    TMenuBox::HandleEvent(event);
}

}  // namespace tui
