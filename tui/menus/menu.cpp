// A stored menu is a list of entries, each after a token byte, ended by a zero token. An entry is its name, command,
// disabled flag, key and help context; then, unless it is a line, the key's name or the submenu.

#include "tui/menus/menu.h"

#include "core/streams/stream.h"
#include "tui/views/command_set.h"

namespace tui {

using core::TStream;

namespace {

constexpr std::size_t kMaxTextLength = 81;
constexpr std::uint8_t kEntryToken = 0xFF;
constexpr std::uint8_t kEndToken = 0;
// Deeper nesting makes `LoadNested` reject the stream. The top menu is at depth 0.
constexpr int kMaxDepth = 32;

TMenu LoadNested(TStream& stream, int depth) {
    TMenu menu;
    if (depth > kMaxDepth) stream.Reject();
    while (stream.Read<std::uint8_t>() != kEndToken) {
        // The reference stays valid through the nested load below, which fills a menu of its own.
        TMenuItem& item = menu.items.emplace_back();
        item.name = stream.ReadStr();
        item.command = stream.Read<CommandId>();
        item.disabled = stream.Read<bool>();
        item.keyCode = stream.Read<host::Key>();
        item.helpCtx = stream.Read<HelpId>();
        if (item.IsLine()) continue;
        // The format has no mark of its own for a submenu: a named entry without a command is
        // taken for one, and a whole menu with its end token is read next.
        if (item.command == kNoCommand) {
            item.subMenu = std::make_unique<TMenu>(LoadNested(stream, depth + 1));
        } else {
            item.param = stream.ReadStr();
        }
    }
    return menu;
}

}  // namespace

void TMenu::NewItem(std::string_view name, CommandId command, HelpId helpCtx) {
    NewItem(name, "", host::Key::None, command, helpCtx);
}

void TMenu::NewItem(std::string_view name, std::string_view param, host::Key keyCode, CommandId command,
                    HelpId helpCtx) {
    // An empty name would make the item a line, and `kNoCommand` would have it loaded as a submenu
    // after storing.
    if (name.empty() || command == kNoCommand) return;
    // Both texts are cut to 81 bytes, the "~" marks included. `disabled` records the state of the
    // command at this moment; nothing here updates it later.
    items.push_back({.name = std::string(name.substr(0, kMaxTextLength)),
                     .param = std::string(param.substr(0, kMaxTextLength)),
                     .keyCode = keyCode,
                     .command = command,
                     .helpCtx = helpCtx,
                     .disabled = !CommandEnabled(command)});
}

void TMenu::NewLine() { items.emplace_back(); }

void TMenu::NewSubMenu(std::string_view name, HelpId helpCtx, TMenu subMenu) {
    if (name.empty()) return;
    items.push_back(
        {.name = std::string(name), .helpCtx = helpCtx, .subMenu = std::make_unique<TMenu>(std::move(subMenu))});
}

// Goes depth first: a submenu is searched in full before the items after it, and the entry that
// opens it is never the result. The pointer leads into a vector, so adding items to that menu may
// invalidate it.
TMenuItem* FindMenuItem(TMenu& menu, CommandId command) {
    for (TMenuItem& item : menu.items) {
        if (item.subMenu) {
            if (TMenuItem* found = FindMenuItem(*item.subMenu, command)) return found;
        } else if (item.command == command) {
            return &item;
        }
    }
    return nullptr;
}

TMenu LoadMenu(TStream& stream) { return LoadNested(stream, 0); }

void StoreMenu(const TMenu& menu, TStream& stream) {
    for (const TMenuItem& item : menu.items) {
        // The order of the fields has to match `LoadNested`. Each submenu ends with its own zero
        // token, which tells the loader where the outer menu goes on.
        stream.Write<std::uint8_t>(kEntryToken);
        stream.WriteStr(item.name);
        stream.Write(item.command);
        stream.Write(item.disabled);
        stream.Write(item.keyCode);
        stream.Write(item.helpCtx);
        if (item.subMenu) {
            StoreMenu(*item.subMenu, stream);
        } else if (!item.IsLine()) {
            stream.WriteStr(item.param);
        }
    }
    stream.Write<std::uint8_t>(kEndToken);
}

// Positions count from 1. They may come from a menu of another version, so one that names no item is passed over.
void LoadMenuPositions(TMenu& menu, TStream& stream) {
    const std::size_t position = stream.Read<std::uint16_t>();
    // A stored 0 stands for no default item. A position passed over leaves `defaultItem` as it
    // was, and the submenus are still read, in the order in which `StoreMenuPositions` wrote them.
    if (position >= 1 && position <= menu.items.size() && !menu.items[position - 1].IsLine()) {
        menu.defaultItem = static_cast<int>(position - 1);
    }
    for (TMenuItem& item : menu.items) {
        if (item.subMenu) LoadMenuPositions(*item.subMenu, stream);
    }
}

void StoreMenuPositions(const TMenu& menu, TStream& stream) {
    // `kNone` is -1 and so becomes 0, as does an index past the end. The third item, with index 2,
    // is stored as 3.
    stream.WriteChecked<std::uint16_t>(menu.defaultItem < menu.Count() ? menu.defaultItem + 1 : 0);
    for (const TMenuItem& item : menu.items) {
        if (item.subMenu) StoreMenuPositions(*item.subMenu, stream);
    }
}

}  // namespace tui
