#pragma once

#include <functional>
#include <memory>
#include <string_view>

#include "tui/menus/menu.h"
#include "tui/views/view.h"

namespace tui {

// What menu bars and boxes share. `Execute` lets the user choose, and gives the command or `kNoCommand`.
class TMenuView : public TView {
public:
    void Store(core::TStream& stream) const override;

    CommandId Execute() override;
    HelpId GetHelpCtx() const override;
    Palette GetPalette() const override;
    void HandleEvent(TEvent& event) override;

    // The index of the enabled item with this hot key, or `TMenu::kNone`.
    int FindItem(char hotKey) const;
    // The enabled item with this shortcut, in the menu or below it.
    const TMenuItem* HotKey(host::Key key) const;
    TMenuItem* CurrentItem() const;

    virtual core::TRect GetItemRect(int item) const = 0;
    virtual std::unique_ptr<TMenuView> NewSubView(const core::TRect& bounds, TMenu& subMenu, TMenuView* parent);

    // The key that an item shows at its right: none where the outermost menu's `keyShown` says that the key does
    // other work just now, so that the menu promises nothing that the key does not do.
    std::string_view ShownKey(const TMenuItem& item) const;

    TMenuView* parentMenu = nullptr;
    TMenu* menu = nullptr;
    int current = TMenu::kNone;
    std::function<bool(const TMenuItem&)> keyShown;

protected:
    // Only the top left corner of the bounds counts. The first form borrows its menu and the second keeps it.
    TMenuView(const core::TRect& bounds, TMenu& shownMenu, TMenuView* parent);
    TMenuView(const core::TRect& bounds, TMenu&& ownMenu);
    explicit TMenuView(core::TStream& stream);

    virtual bool IsBar() const = 0;
    ColorPair ItemColors(int item) const;
    // Turns the event into the item's command, if that is available.
    bool IssueCommand(const TMenuItem* item, TEvent& event);

private:
    friend class MenuRun;

    void DoSelect(TEvent& event);

    TMenu ownMenu_;
};

// Whether the user is in a menu.
bool MenuActive();

}  // namespace tui
