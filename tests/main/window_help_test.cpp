/*
 * Checks that windows and two menu items lead to help topics of their own, by comparing the text
 * that the help file gives for their contexts. A context that falls back on something general is
 * caught because its opening lines equal those of the desktop, the menu bar or an absent topic.
 * Topics are laid out at one fixed width, so that equal topics give equal lines.
 */
#include <string>

#include "resources/app/commands.h"
#include "resources/tui/commands.h"
#include "tests/support/main/main_app_test.h"
#include "tui/help/help_file.h"
#include "tui/help/help_topic.h"
#include "tui/menus/menu.h"
#include "tui/menus/menu_bar.h"
#include "tui/program/desktop.h"
#include "tui/program/program.h"

namespace korvalith {
namespace {

using namespace tui;
using WindowHelp = test::MainAppTest;

// The width must be set before lines are taken, since it decides where they break. Two lines make
// the comparison sharper than a title alone.
std::string Opening(THelpFile& help, HelpId context) {
    const auto topic = help.GetTopic(context);
    topic->SetWidth(70);
    return topic->GetLine(0) + topic->GetLine(1);
}

// Lines are joined with a blank, so a phrase that the layout breaks across two of them can still
// be found.
std::string WholeTopic(THelpFile& help, HelpId context) {
    const auto topic = help.GetTopic(context);
    topic->SetWidth(70);
    std::string text;
    for (int line = 0; line < topic->NumLines(); ++line) text += topic->GetLine(line) + ' ';
    return text;
}

TEST_F(WindowHelp, EveryWindowThatACommandOpensHasATopicOfItsOwn) {
    const std::unique_ptr<THelpFile> help = THelpFile::Open();
    ASSERT_NE(help, nullptr);
    const std::string general = Opening(*help, Desktop()->GetHelpCtx());
    const std::string none = Opening(*help, HelpId{0xFFFE});
    const auto check = [&](CommandId command) {
        // A window that waits for its answer is the top view and gives its own context. With none
        // open, the application is asked instead.
        const HelpId context = (TheTopView() ? TheTopView() : Application())->GetHelpCtx();
        const std::string opening = Opening(*help, context);
        EXPECT_NE(opening, general) << Number(command) << " has the desktop's help, " << Number(context);
        EXPECT_NE(opening, none) << Number(command) << " has no topic for " << Number(context);
    };
    for (const CommandId command : {Cmd::NewPanelWindow, Cmd::Calculator, Cmd::Calendar, Cmd::Game, Cmd::NewSheet,
                                    Cmd::OpenJotterix, Cmd::OpenClipboard, Cmd::UserScreenWindow}) {
        Send(command);
        check(command);
        // Closes the window so that the next command is not judged by the context of this one.
        Send(Cmd::CloseAllWindows);
    }
    // These wait for their answer. The window list needs a window to list.
    Send(Cmd::NewPanelWindow);
    for (const CommandId command : {Cmd::AsciiTable, Cmd::ShowMemoryMap, Cmd::ShowSystemInfo, Cmd::WindowList}) {
        // `Send` returns only once such a window is closed, so the check has to run from within
        // the script, before the Esc.
        terminal.Then([&] { check(command); }).Press("Esc");
        Send(command);
    }
}

// Its key cannot come from every terminal, so F1 on the item is where the user learns of it and of the file.
TEST_F(WindowHelp, TheStatusDumpItemExplainsItsKeyAndItsFile) {
    const std::unique_ptr<THelpFile> help = THelpFile::Open();
    ASSERT_NE(help, nullptr);
    const TMenuItem* item = FindMenuItem(*Application()->menuBar->menu, Cmd::DumpStatus);
    ASSERT_NE(item, nullptr);
    const std::string topic = WholeTopic(*help, item->helpCtx);
    // The same opening as the menu bar's would mean that the item has no topic of its own.
    EXPECT_NE(Opening(*help, item->helpCtx), Opening(*help, Application()->menuBar->helpCtx));
    EXPECT_NE(topic.find("Ctrl+Shift+`"), std::string::npos) << topic;
    EXPECT_NE(topic.find("QV.ERR"), std::string::npos) << topic;
}

// F1 on it tells what it is for: that it repaints over what another program wrote.
TEST_F(WindowHelp, TheRedrawItemSaysWhatItIsFor) {
    const std::unique_ptr<THelpFile> help = THelpFile::Open();
    ASSERT_NE(help, nullptr);
    const TMenuItem* item = FindMenuItem(*Application()->menuBar->menu, Cmd::RedrawScreen);
    ASSERT_NE(item, nullptr);
    EXPECT_NE(Opening(*help, item->helpCtx), Opening(*help, Application()->menuBar->helpCtx));
    EXPECT_NE(WholeTopic(*help, item->helpCtx).find("another program"), std::string::npos);
}

}  // namespace
}  // namespace korvalith
