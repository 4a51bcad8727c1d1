/*
 * Gathers the commands that can be sent from the menu tree, the status-line items and a hand-kept
 * table of other senders, then requires each command row of Tools() to hold at least one of them.
 * A second check looks up keys in the status-line definitions for the three halves of the panel
 * window and compares the result with the commands the menus show. Both read the running
 * application's menu bar and status line, so they follow the tables it has loaded.
 */
#include <map>
#include <set>
#include <string_view>
#include <utility>

#include "main/tool.h"
#include "resources/app/commands.h"
#include "resources/fileops/print.h"
#include "resources/panels/file_panel.h"
#include "resources/panels/info_panel.h"
#include "resources/panels/tree_views.h"
#include "resources/tui/commands.h"
#include "tests/support/main/main_app_test.h"
#include "tui/menus/menu.h"
#include "tui/menus/menu_bar.h"
#include "tui/menus/status_line.h"
#include "tui/program/program.h"

namespace korvalith {
namespace {

using namespace tui;
using CommandReach = test::MainAppTest;

// Commands that no menu item or status-line key sends, and what does.
const std::map<CommandId, std::string_view> kSentOtherwise{
    {Cmd::HelpOnTopic, "links and help buttons, with their topic"},
    {Cmd::SettingsChanged, "the setup dialogs"},
    {Cmd::ClearDialog, "a dialog's Clear button, which no dialog has yet"},
    {Cmd::ExecuteCommandLine, "Enter on the command line"},
    {Cmd::RunPanelFile, "Enter on a program in a panel"},
    {Cmd::RunCommandString, "user menus, associations and the idle program"},
    {Cmd::SetClipboardLine, "the command line and the calculator"},
    {Cmd::GetClipboardLine, "input lines"},
    {Cmd::ViewFile, "a drive's OpenFile for F3"},
    {Cmd::ViewFileAlternative, "a drive's OpenFile for Shift+F3"},
    {Cmd::ViewFileInternally, "the histories and a run request"},
    {Cmd::EditFileAlternative, "a drive's OpenFile for Alt+F4"},
    {Cmd::ViewFileAsText, "a drive's OpenFile for Alt+F3"},
    {Cmd::ViewFileAsHex, "a drive's OpenFile"},
    {Cmd::ViewFileAsDatabase, "a drive's OpenFile"},
    {Cmd::ViewFileAsSheet, "a drive's OpenFile"},
    {Cmd::FindAdvancedOptions, "the Limits button of the find dialogs"},
    {Cmd::PrintFile, "the editor and the print launcher"},
    {Cmd::PrintRemove, "the print manager's button"},
    {Cmd::PrintPause, "the print manager's button"},
    {Cmd::BrowseDirectory, "the Tree buttons of the copy dialogs"},
    {Cmd::ReadExternalListing, "a run request, after the archiver listed"},
    {Cmd::OpenArchiveCopy, "a run request, after the archiver unpacked"},
    {Cmd::ForgetMovedDescriptions, "a run request, after the archiver packed"},
    {Cmd::PlaceUnpacked, "a run request, after the archiver unpacked into its hidden directory"},
    {Cmd::ModemSettings, "the Line button of the modem dialog"},
};

// Adds to the caller's set, so that status-line commands can join the same one afterwards. An item
// with a submenu contributes only what lies below it; its own command is not looked at.
void CollectMenu(const TMenu& menu, std::set<CommandId>& into) {
    for (const TMenuItem& item : menu.items) {
        if (item.subMenu) {
            CollectMenu(*item.subMenu, into);
        } else if (item.command != kNoCommand) {
            into.insert(item.command);
        }
    }
}

TEST_F(CommandReach, EveryCommandThatAToolAnswersIsReachedByAMenuOrAKey) {
    std::set<CommandId> reached;
    CollectMenu(*Application()->menuBar->menu, reached);
    for (const TStatusDef& definition : Application()->statusLine->defs) {
        for (const TStatusItem& item : definition.items) reached.insert(item.command);
    }
    for (const auto& [command, sender] : kSentOtherwise) {
        // The check must come before the insert, which would make it fail for each entry. An entry
        // that a menu or key sends as well is out of date and has to leave the table.
        EXPECT_FALSE(reached.contains(command)) << Number(command) << " is on a menu or key now, not only " << sender;
        reached.insert(command);
    }
    for (const Tool& tool : Tools()) {
        for (const CommandRow& row : tool.commands) {
            bool any = false;
            // Both ends of the row count, and one reachable number is enough: a row 10..14 passes
            // when only 12 is reached, and its other numbers are not reported.
            for (int number = Number(row.first); number <= Number(row.last) && !any; ++number) {
                any = reached.contains(CommandId(number));
            }
            // The failure does not end the test, so one run lists all rows that nothing reaches.
            if (!any) ADD_FAILURE() << Number(row.first) << ".." << Number(row.last);
        }
    }
}

// The first status-line definition whose range holds the context is the one that the status line uses.
CommandId CommandOfKey(HelpId context, host::Key key) {
    for (const TStatusDef& definition : Application()->statusLine->defs) {
        if (Number(context) < Number(definition.min) || Number(context) > Number(definition.max)) continue;
        for (const TStatusItem& item : definition.items) {
            if (item.keyCode == key) return item.command;
        }
        // The search ends here even when the matching definition lacks the key. Going on to a
        // later definition would report a binding that the status line does not offer in this
        // context.
        return kNoCommand;
    }
    return kNoCommand;
}

// The menus show these keys for commands that the application answers, whichever half has the focus.
TEST_F(CommandReach, EveryHalfOfThePanelWindowTakesTheKeysThatTheMenusShowForTheApplication) {
    constexpr std::pair<host::Key, CommandId> kShownKeys[] = {
        {host::Key::F2, Cmd::LocalUserMenu}, {host::Key::AltF7, Cmd::FindFiles}, {host::Key::AltQ, Cmd::QuickDirsMenu}};
    for (const HelpId half : {Help::FilePanel, Help::TreePanel, Help::InfoPanel}) {
        for (const auto& [key, command] : kShownKeys) {
            // A key that is missing from the half's definition comes back as kNoCommand and fails
            // here like a wrong command.
            EXPECT_EQ(CommandOfKey(half, key), command) << Number(half) << " " << Number(command);
        }
    }
}

}  // namespace
}  // namespace korvalith
