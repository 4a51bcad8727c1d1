/*
 * Runs the modal loop of a menu: it fetches events, moves the current item, opens submenus and
 * ends with a command or `kNoCommand`. Each open submenu is executed from within its parent's
 * loop, so the runs form a stack linked by `outer_`, with `root_` holding what all levels share.
 * `Handle` turns an event into an action, and `Run` carries the action out. A submenu that closes
 * puts its last event back, and the parent handles it next; clearing the event first is how a
 * submenu closes alone.
 */
#include "tui/menus/menu_run.h"

#include <algorithm>
#include <utility>

#include "resources/tui/commands.h"
#include "tui/events/keyboard.h"
#include "tui/views/command_set.h"
#include "tui/views/group.h"

namespace tui {

using core::TPoint;
using core::TRect;

namespace {

constexpr int kNone = TMenu::kNone;
constexpr int kFrameLines = 2;

// Top of the stack of runs. Constructor and destructor keep it right, so runs must end in the
// reverse order of their start.
MenuRun* innermost = nullptr;

}  // namespace

bool MenuActive() { return innermost != nullptr; }

// Relies on the order of the members: `outer_` is set before `root_` and `openedBy_` read it. A
// view without a parent menu is its own root, even when it starts inside another run. Taking
// `passedOn_` resets it, so only the submenu opened by that mouse event claims it.
MenuRun::MenuRun(TMenuView& view)
    : view_(view),
      outer_(std::exchange(innermost, this)),
      root_(view.parentMenu && outer_ ? outer_->root_ : *this),
      openedBy_(view.parentMenu && outer_ && std::exchange(outer_->passedOn_, false)) {}

MenuRun::~MenuRun() { innermost = outer_; }

CommandId MenuRun::Run() {
    // Starts on the item used last time, unless that is now a separator or out of range.
    view_.current = IsNamed(view_.menu->defaultItem) ? view_.menu->defaultItem : FindNamed(0, +1);
    view_.DrawView();

    TEvent event;
    for (Action action = Action::Stay; action != Action::Leave;) {
        view_.GetEvent(event);
        if (event.Empty()) continue;

        const int before = view_.current;
        // Holds for the first event only; later clicks are treated as usual.
        const bool opening = std::exchange(openedBy_, false);
        action = Handle(event);
        // A box that opened over the point of the click, and leaves on that click, keeps it: handed back, it would
        // open the box again, and the two would pass it to and fro for ever.
        if (action == Action::Leave && opening) view_.ClearEvent(event);
        if (view_.current != before) view_.DrawView();

        const TMenuItem* item = view_.CurrentItem();
        // A disabled item yields `kNoCommand`, so choosing it leaves the menu open.
        if (item && (action == Action::Choose || (action == Action::Stay && autoOpen_ && item->subMenu))) {
            result_ = Choose(event);
        }
        // The command may come from this menu, from a submenu or from a shortcut. With the event
        // cleared, each level returns the command and closes without the parent acting on the key
        // or click as well.
        if (result_ != kNoCommand) {
            view_.ClearEvent(event);
            action = Action::Leave;
        }
    }

    // Hands the closing event to the parent: Right in a box below the bar closes the box, and the
    // bar then moves to the next title and opens it. An outermost menu gives back commands only,
    // so a click outside it merely closes it.
    if (view_.parentMenu || event.what == EventKind::Command) view_.PutEvent(event);
    // Must come before `current` is reset, or the place would be forgotten.
    if (view_.CurrentItem()) view_.menu->defaultItem = view_.current;
    view_.current = kNone;
    view_.DrawView();
    return result_;
}

MenuRun::Action MenuRun::Handle(TEvent& event) {
    switch (event.what) {
        case EventKind::MouseDown: return MouseDown(event);
        case EventKind::MouseUp: return MouseUp(event);
        case EventKind::MouseMove:
        case EventKind::MouseAuto: return MouseHeld(event);
        case EventKind::KeyDown: return KeyDown(event);
        case EventKind::Command:
            if (event.command != Cmd::Menu && event.command != Cmd::MenuAgain) return Action::Leave;
            return SecondTime(root_.menuCommandSeen_, event);
        default: return Action::Stay;
    }
}

// What opens the menu reaches it too, so only the second time closes it.
MenuRun::Action MenuRun::SecondTime(bool& seen, TEvent& event) {
    if (!std::exchange(seen, true)) return Action::Stay;
    // A submenu keeps the event for its parent. The flag belongs to the root and is already set,
    // so every level up to the root closes in turn.
    if (!view_.parentMenu) view_.ClearEvent(event);
    return Action::Leave;
}

// The mouse

MenuRun::Action MenuRun::MouseDown(const TEvent& event) {
    // The title that this box hangs from counts as part of it, so a press there does not close the
    // box.
    if (!view_.MouseInView(event.where) && !OnParentTitle(event.where)) return Action::Leave;
    repeating_ = false;
    TrackMouse(event.where);
    autoOpen_ = view_.IsBar();
    return Action::Stay;
}

MenuRun::Action MenuRun::MouseUp(const TEvent& event) {
    repeating_ = false;
    // A release on the frame after scrolling only ends the scrolling, so the item reached is not
    // chosen by accident.
    if (std::exchange(scrolled_, false)) return Action::Stay;

    TrackMouse(event.where);
    const bool mouseWasOver = std::exchange(mouseWasOver_, false);
    if (!OnParentTitle(event.where)) {
        // `scrolled_` is looked at again because tracking a release on the frame moves the current
        // item instead of clearing it.
        if (IsNamed(view_.current) && !scrolled_) return Action::Choose;
        if (mouseWasOver || view_.MouseInView(event.where)) return Action::Leave;
    }
    // A release on the parent's title, or outside before any item was touched, leaves the menu
    // open for a second click and restores the current item.
    view_.current = IsNamed(view_.menu->defaultItem) ? view_.menu->defaultItem : FindNamed(0, +1);
    return Action::Stay;
}

MenuRun::Action MenuRun::MouseHeld(const TEvent& event) {
    if (event.buttons.Empty()) return Action::Stay;
    TrackMouse(event.where);
    const bool here = view_.MouseInView(event.where) || OnParentTitle(event.where);
    // Dragging back onto an outer menu closes this one, and the same event then lets the outer
    // menu follow the mouse.
    return !here && InOuterMenu(event.where) ? Action::Leave : Action::Stay;
}

void MenuRun::TrackMouse(TPoint where) {
    const TPoint at = view_.MakeLocal(where);
    const bool inside = view_.MouseInView(where);
    scrolled_ = inside && !view_.IsBar() && (at.y == 0 || at.y == view_.size.y - 1);
    // The top and bottom frame lines of a box act as scroll buttons: the current item moves, and
    // drawing scrolls to it.
    if (scrolled_) return Repeat(at.y == 0 ? -1 : +1);

    view_.current = kNone;
    for (int item = 0; inside && item < view_.menu->Count(); ++item) {
        if (!view_.GetItemRect(item).Contains(at)) continue;
        // Set for separators too, so letting go on one closes the menu without a choice.
        mouseWasOver_ = true;
        if (IsNamed(item)) view_.current = item;
        return;
    }
}

bool MenuRun::OnParentTitle(TPoint where) const {
    const TMenuView* parent = view_.parentMenu;
    return parent && parent->IsBar() && parent->GetItemRect(parent->current).Contains(parent->MakeLocal(where));
}

bool MenuRun::InOuterMenu(TPoint where) const {
    const TMenuView* outer = view_.parentMenu;
    while (outer && !outer->MouseInView(where)) outer = outer->parentMenu;
    return outer != nullptr;
}

// The keys

MenuRun::Action MenuRun::KeyDown(TEvent& event) {
    const Key key = event.keyCode;
    const bool box = !view_.IsBar();
    const bool belowBar = view_.parentMenu && view_.parentMenu->IsBar();
    // Comes before the test for releases, so that letting go of a key ends the repeat as well.
    if (key != Key::Up && key != Key::Down) repeating_ = false;
    if (IsKeyRelease(key)) return Action::Stay;

    switch (key) {
        case Key::Esc:
            // Directly below a bar, Esc is kept and closes the bar too. A deeper box clears it and
            // closes alone.
            if (!belowBar) view_.ClearEvent(event);
            return Action::Leave;
        case Key::AltTap: return SecondTime(root_.altTapSeen_, event);
        case Key::Enter: return Action::Choose;
        case Key::Left:
        case Key::Right:
            if (!view_.parentMenu) {
                Move(key == Key::Left ? -1 : +1, true);
                return Action::Stay;
            }
            // Left closes just one level between boxes. Right goes on outwards until it reaches
            // the outermost menu, which moves by one item.
            if (key == Key::Left && !belowBar) view_.ClearEvent(event);
            return Action::Leave;
        case Key::Up:
        case Key::Down:
            if (box) Repeat(key == Key::Up ? -1 : +1);
            // On a bar, Down only switches this on; `Run` then opens the submenu of the current
            // title.
            autoOpen_ |= !box && key == Key::Down;
            return Action::Stay;
        case Key::Home:
        case Key::End:
            if (box) view_.current = key == Key::Home ? FindNamed(0, +1) : FindNamed(view_.menu->Count() - 1, -1);
            return Action::Stay;
        case Key::PgUp:
        case Key::PgDn:
            if (box) MovePage(key == Key::PgUp ? -1 : +1);
            return Action::Stay;
        default: return Letter(key);
    }
}

MenuRun::Action MenuRun::Letter(Key key) {
    const char altChar = GetAltChar(key);
    // Alt letters mean the titles of the outermost menu, wherever the user is, while plain letters
    // mean the items of this one.
    TMenuView& target = altChar != 0 ? root_.view_ : view_;
    int item = target.FindItem(altChar != 0 ? altChar : host::CharOf(key));
    // The root must handle this letter, so this menu closes and passes the key outwards.
    if (item != kNone && &target != &view_) return Action::Leave;

    // With a national layout, the letter that the key has in the Latin one.
    if (item == kNone) item = view_.FindItem(GetAltChar(host::MakeKey(host::ScanOf(key), 0)));
    if (item != kNone) {
        view_.current = item;
        return Action::Choose;
    }

    // Searched from the root, so that a shortcut works from any open submenu.
    const TMenuItem* shortcut = root_.view_.HotKey(key);
    if (shortcut && CommandAvailable(shortcut->command)) result_ = shortcut->command;
    return result_ != kNoCommand ? Action::Leave : Action::Stay;
}

// Moving and choosing

bool MenuRun::IsNamed(int item) const {
    return item >= 0 && item < view_.menu->Count() && !view_.menu->items[static_cast<std::size_t>(item)].IsLine();
}

int MenuRun::FindNamed(int from, int step) const {
    for (int item = from; item >= 0 && item < view_.menu->Count(); item += step) {
        if (IsNamed(item)) return item;
    }
    return kNone;
}

// With 5 named items and the fifth current, a step of +1 finds nothing; with `wrap` it starts over
// at the first, without it the choice stays. With no current item it enters at the end it comes
// from.
void MenuRun::Move(int step, bool wrap) {
    int next = view_.current == kNone ? kNone : FindNamed(view_.current + step, step);
    if (next == kNone && (wrap || view_.current == kNone))
        next = FindNamed(step > 0 ? 0 : view_.menu->Count() - 1, step);
    if (next != kNone) view_.current = next;
}

// A held key stops at the end of the menu, and only a fresh press goes round.
void MenuRun::Repeat(int step) { Move(step, !std::exchange(repeating_, true)); }

void MenuRun::MovePage(int step) {
    const int page = std::max(view_.size.y - kFrameLines, 1);
    // A box of 7 lines has pages of 5. From item 3 of 6 items a page down aims at 8 and is held to
    // 5.
    const int target = std::max(std::min(view_.current + step * page, view_.menu->Count() - 1), 0);
    // When the target is a separator, the search goes on in the same direction first and turns
    // back only at the end of the menu.
    const int ahead = FindNamed(target, step);
    view_.current = ahead != kNone ? ahead : FindNamed(target, -step);
}

CommandId MenuRun::Choose(const TEvent& event) {
    // `Run` calls this only when there is a current item.
    TMenuItem& item = *view_.CurrentItem();
    if (item.subMenu) return OpenSubMenu(*item.subMenu, event);
    return !item.disabled && CommandAvailable(item.command) ? item.command : kNoCommand;
}

CommandId MenuRun::OpenSubMenu(TMenu& subMenu, const TEvent& event) {
    if (!view_.owner) return kNoCommand;
    autoOpen_ = view_.IsBar();
    // The box sees the mouse that opened it from this menu. A release elsewhere was this menu's to handle: passed on,
    // it would close the box again at once, and the two would hand it back and forth for ever.
    if (event.Is(kMouseEvents) && view_.MouseInView(event.where)) {
        view_.PutEvent(event);
        // Told to the next run, which takes it in its constructor before its loop starts.
        passedOn_ = true;
    }

    const TRect title = view_.GetItemRect(view_.current);
    // In the owner's coordinates, since the box becomes a sibling of this view. Below a bar it
    // starts one column left of the title.
    const TPoint corner = view_.origin + TPoint{title.a.x - (view_.IsBar() ? 1 : 0), title.b.y};
    // The outermost view makes the boxes of all levels, so overriding `NewSubView` there is
    // enough.
    const std::unique_ptr<TMenuView> box = root_.view_.NewSubView({corner, view_.owner->size}, subMenu, &view_);
    return box ? view_.owner->ExecView(*box) : kNoCommand;
}

}  // namespace tui
