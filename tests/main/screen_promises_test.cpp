// What the screen promises and the keys must keep, checked over the loaded menu bar, status line and dialog file, so
// that every later dialog, key and window kind is checked as soon as it is declared.

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "resources/app/typed_commands.h"
#include "resources/app/user_menu.h"
#include "resources/desk/ascii_table.h"
#include "resources/editor/viewer.h"
#include "resources/fileops/rename.h"
#include "resources/panels/quick_dirs.h"
#include "resources/tui/commands.h"
#include "resources/tui/message_box.h"
#include "resources/tui/windows.h"
#include "tests/support/main/main_app_test.h"
#include "tests/support/main/typed_characters.h"
#include "tui/dialogs/dialog.h"
#include "tui/input/input_line.h"
#include "tui/menus/menu.h"
#include "tui/menus/menu_bar.h"
#include "tui/menus/status_line.h"
#include "tui/program/desktop.h"
#include "tui/program/program.h"
#include "tui/resources/resource_file.h"

namespace korvalith {
namespace {

using namespace tui;
using ScreenPromises = test::MainAppTest;

// Every input line of every dialog of the dialog file, in the dialog run on the desktop, takes every character typed
// into it: the status line that the line's help context makes live takes none of them first.
TEST_F(ScreenPromises, EveryInputLineOfEveryDialogTakesEveryPrintableCharacter) {
    const TResourceFile& file = OpenResourceFile();
    int dialogs = 0;
    int lines = 0;
    for (int number = 0; number < file.Count(); ++number) {
        std::unique_ptr<core::TObject> object = file.Get(DialogId(number));
        auto* dialog = dynamic_cast<TDialog*>(object.get());
        if (!dialog) continue;
        const std::vector<TInputLine*> inputs = test::InputLinesOf(*dialog);
        if (inputs.empty()) continue;
        ++dialogs;
        terminal.Then([&] {
            for (TInputLine* input : inputs) {
                ++lines;
                const std::string lost = test::CharactersNotReaching(*dialog, *input);
                EXPECT_EQ(lost, "") << "dialog " << number << " (help context " << Number(dialog->GetHelpCtx())
                                    << "): these characters do not reach an input line";
            }
        });
        terminal.Press("Esc");
        Desktop()->ExecView(*dialog);
    }
    EXPECT_GT(dialogs, 0);
    RecordProperty("dialogs", dialogs);
    RecordProperty("inputLines", lines);
}

// The status sets of views that run modally, or stand for a moment in a window's place: the menu bar is not live
// above them, and quitting is not theirs.
const std::map<HelpId, std::string_view> kModalContexts{
    {Help::YesNoAllBox, "message and input boxes"},
    {Help::Dragging, "moving or resizing a window with the keys"},
    {Help::Renaming, "the name edited in place in a panel"},
    {Help::ScreenGrabbing, "marking a piece of the screen"},
    {Help::AboutBox, "the about box"},
    {Help::AboutLogo, "the about box's logo"},
    {Help::LocalUserMenu, "the user menu"},
    {Help::MainUserMenu, "the main user menu"},
    {Help::UserMenuF4Taken, "a user menu whose item takes F4"},
    {Help::TypeUserMenu, "the user menu of a file type"},
    {Help::QuickDirs, "the menu of quick directories"},
    {Help::AsciiTable, "the character table runs modally"},
};

constexpr HelpId kEverything{0xFFFF};

CommandId CommandOf(const TStatusDef& definition, host::Key key) {
    for (const TStatusItem& item : definition.items) {
        if (item.keyCode == key) return item.command;
    }
    return kNoCommand;
}

// The menu that holds the item, or null.
const TMenu* MenuHolding(const TMenu& menu, CommandId command) {
    for (const TMenuItem& item : menu.items) {
        if (item.command == command) return &menu;
        if (item.subMenu) {
            if (const TMenu* found = MenuHolding(*item.subMenu, command)) return found;
        }
    }
    return nullptr;
}

// The keys that the items of the window menu bind, with their commands.
std::map<host::Key, CommandId> WindowKeys(const TMenuBar& bar) {
    std::map<host::Key, CommandId> keys;
    const TMenu* menu = MenuHolding(*bar.menu, Cmd::WindowList);
    if (!menu) return keys;
    for (const TMenuItem& item : menu->items) {
        if (item.keyCode != host::Key::None && item.command != kNoCommand) keys[item.keyCode] = item.command;
    }
    return keys;
}

// With any window in front the menu opens, the program quits, and the keys of the window menu (the list, moving,
// zooming, closing and the next window among them) do what its items do: the window's status line
// leaves them to the bar, or sends the same command.
TEST_F(ScreenPromises, EveryWindowKindTakesTheMenuTheQuitAndTheWindowKeys) {
    const std::map<host::Key, CommandId> barKeys = WindowKeys(*Application()->menuBar);
    ASSERT_TRUE(barKeys.contains(host::Key::Alt0)) << "the window list";
    int kinds = 0;
    for (const TStatusDef& definition : Application()->statusLine->defs) {
        if (kModalContexts.contains(definition.min) || definition.max == kEverything) continue;
        ++kinds;
        SCOPED_TRACE("the status line of help context " + std::to_string(Number(definition.min)));
        for (const host::Key key : {host::Key::F9, host::Key::F10, host::Key::AltX}) {
            EXPECT_NE(CommandOf(definition, key), kNoCommand) << host::KeyName(key) << " does nothing";
        }
        for (const auto& [key, command] : barKeys) {
            const CommandId own = CommandOf(definition, key);
            EXPECT_TRUE(own == kNoCommand || own == command) << host::KeyName(key) << " is taken for another command";
        }
    }
    RecordProperty("windowKinds", kinds);
}

}  // namespace
}  // namespace korvalith
