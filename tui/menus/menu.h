#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "host/keys.h"
#include "tui/resources/ids.h"

namespace core {
class TStream;
}

namespace tui {

struct TMenu;

// A command, a submenu or, without a name, a separating line.
struct TMenuItem {
    std::string name;   // with "~" around the hot key
    std::string param;  // the key's name, shown at the right
    host::Key keyCode{};
    CommandId command = kNoCommand;
    HelpId helpCtx = kNoHelp;
    bool disabled = false;
    std::unique_ptr<TMenu> subMenu;

    bool IsLine() const { return name.empty(); }
};

// The contents of a menu bar or box.
struct TMenu {
    static constexpr int kNone = -1;

    // Each adds at the end. An item without a name or a command is left out.
    void NewItem(std::string_view name, CommandId command, HelpId helpCtx = kNoHelp);
    void NewItem(std::string_view name, std::string_view param, host::Key keyCode, CommandId command,
                 HelpId helpCtx = kNoHelp);
    void NewLine();
    void NewSubMenu(std::string_view name, HelpId helpCtx, TMenu subMenu);

    int Count() const { return static_cast<int>(items.size()); }

    std::vector<TMenuItem> items;
    int defaultItem = 0;  // the index at which the menu opens, and at which it was last left
};

// The first item with this command, in the menu or below it.
TMenuItem* FindMenuItem(TMenu& menu, CommandId command);

TMenu LoadMenu(core::TStream& stream);
void StoreMenu(const TMenu& menu, core::TStream& stream);

// The default item of the menu and of each below it.
void LoadMenuPositions(TMenu& menu, core::TStream& stream);
void StoreMenuPositions(const TMenu& menu, core::TStream& stream);

}  // namespace tui
