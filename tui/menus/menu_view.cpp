/*
 * Gives bars and boxes their common part: looking up items by hot key or shortcut, keeping their
 * disabled marks in step with the command set, and starting a menu from an event. `HandleEvent`
 * either opens the menu through `DoSelect` or issues a shortcut's command at once. `DoSelect` puts
 * the opening event back before the view is executed, so the menu loop reads that event first.
 * `menu` points to a borrowed menu or to `ownMenu_`.
 */
#include "tui/menus/menu_view.h"

#include <utility>

#include "core/text/letter_case.h"
#include "resources/tui/commands.h"
#include "tui/events/keyboard.h"
#include "tui/menus/item_colors.h"
#include "tui/menus/menu_box.h"
#include "tui/menus/menu_run.h"
#include "tui/text/hot_text.h"
#include "tui/views/command_set.h"
#include "tui/views/group.h"

namespace tui {

using core::TRect;

namespace {

// Searches depth first, and the first match wins. The key code of an item with a submenu is not
// looked at.
const TMenuItem* FindShortcut(const TMenu& menu, Key key) {
    for (const TMenuItem& item : menu.items) {
        if (item.subMenu) {
            if (const TMenuItem* found = FindShortcut(*item.subMenu, key)) return found;
        } else if (!item.IsLine() && !item.disabled && item.keyCode == key) {
            return &item;
        }
    }
    return nullptr;
}

// True when an item changed.
bool FollowCommandSet(TMenu& menu) {
    bool changed = false;
    for (TMenuItem& item : menu.items) {
        if (item.subMenu) {
            // The compound assignment always makes the call, so the remaining submenus are updated
            // even after a change has been found.
            changed |= FollowCommandSet(*item.subMenu);
        } else if (!item.IsLine()) {
            const bool disabled = !CommandEnabled(item.command);
            changed |= std::exchange(item.disabled, disabled) != disabled;
        }
    }
    return changed;
}

}  // namespace

// The view starts empty at the corner; derived classes set its size.
TMenuView::TMenuView(const TRect& bounds, TMenu& shownMenu, TMenuView* parent)
    : TView({bounds.a, bounds.a}), parentMenu(parent), menu(&shownMenu) {
    eventMask.Set(EventKind::Broadcast);
}

// `ownMenu_` is not yet constructed when it is passed on, so the other constructor may only take
// its address. The items follow in the body, and `menu` stays valid.
TMenuView::TMenuView(const TRect& bounds, TMenu&& ownMenu) : TMenuView(bounds, ownMenu_, nullptr) {
    ownMenu_ = std::move(ownMenu);
}

TMenuView::TMenuView(core::TStream& stream) : TView(stream), menu(&ownMenu_), ownMenu_(LoadMenu(stream)) {
    // The disabled marks are set afresh from the current command set, whatever was loaded.
    FollowCommandSet(ownMenu_);
}

void TMenuView::Store(core::TStream& stream) const {
    TView::Store(stream);
    StoreMenu(*menu, stream);
}

CommandId TMenuView::Execute() {
    // Settings decide over some commands without changing the command set.
    if (IsBar()) FollowCommandSet(*menu);
    return MenuRun(*this).Run();
}

TMenuItem* TMenuView::CurrentItem() const {
    return current >= 0 && current < menu->Count() ? &menu->items[static_cast<std::size_t>(current)] : nullptr;
}

int TMenuView::FindItem(char hotKey) const {
    // Zero stands for no character and finds nothing, so callers may pass the result of a key
    // conversion unchecked.
    for (int index = 0; hotKey != 0 && index < menu->Count(); ++index) {
        const TMenuItem& item = menu->items[static_cast<std::size_t>(index)];
        if (!item.disabled && HotKeyChar(item.name) == core::UpCase(hotKey)) return index;
    }
    return TMenu::kNone;
}

const TMenuItem* TMenuView::HotKey(Key key) const { return key == Key::None ? nullptr : FindShortcut(*menu, key); }

// The view refers to the item's own text, so it must not outlive the item or a change to it. An
// empty `keyShown` means that all keys show.
std::string_view TMenuView::ShownKey(const TMenuItem& item) const {
    const TMenuView* outermost = this;
    while (outermost->parentMenu) outermost = outermost->parentMenu;
    return !outermost->keyShown || outermost->keyShown(item) ? std::string_view(item.param) : std::string_view();
}

HelpId TMenuView::GetHelpCtx() const {
    const TMenuItem* item = CurrentItem();
    if (item && item->helpCtx != kNoHelp) return item->helpCtx;
    // Without a context of its own, an item takes that of the menu it was opened from, and so on
    // outwards.
    return parentMenu ? parentMenu->GetHelpCtx() : helpCtx;
}

Palette TMenuView::GetPalette() const { return kMenuPalette; }

ColorPair TMenuView::ItemColors(int item) const {
    // `item` must be a valid index, as there is no check here.
    return MenuColors(*this, item == current, menu->items[static_cast<std::size_t>(item)].disabled);
}

std::unique_ptr<TMenuView> TMenuView::NewSubView(const TRect& bounds, TMenu& subMenu, TMenuView* parent) {
    return std::make_unique<TMenuBox>(bounds, subMenu, parent);
}

void TMenuView::HandleEvent(TEvent& event) {
    const bool key = event.what == EventKind::KeyDown;
    if (event.what == EventKind::MouseDown || event.IsCommand(Cmd::Menu) ||
        (key && FindItem(GetAltChar(event.keyCode)) != TMenu::kNone)) {
        DoSelect(event);
    } else if (key) {
        IssueCommand(HotKey(event.keyCode), event);
    } else if (event.IsBroadcast(Cmd::CommandSetChanged) && FollowCommandSet(*menu)) {
        DrawView();
    }
}

bool TMenuView::IssueCommand(const TMenuItem* item, TEvent& event) {
    // The event is left untouched on failure, so that others can still use the key.
    if (!item || item->command == kNoCommand || !CommandAvailable(item->command)) return false;
    PutCommand(item->command);
    ClearEvent(event);
    return true;
}

void TMenuView::DoSelect(TEvent& event) {
    // While the menu runs it is modal, and starting it a second time from its own events would
    // nest the loop.
    if (!owner || GetState(State::Modal)) return;
    PutEvent(event);
    const CommandId choice = owner->ExecView(*this);
    // Checked again, as the command may have become unavailable while the menu was open.
    if (choice != kNoCommand && CommandAvailable(choice)) PutCommand(choice);
    ClearEvent(event);
}

}  // namespace tui
