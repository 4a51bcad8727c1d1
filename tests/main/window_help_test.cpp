#include <string>

#include "resources/app/commands.h"
#include "resources/tui/commands.h"
#include "tests/support/main/main_app_test.h"
#include "tui/help/help_file.h"
#include "tui/help/help_topic.h"
#include "tui/program/desktop.h"
#include "tui/program/program.h"

namespace korvalith {
namespace {

using namespace tui;
using WindowHelp = test::MainAppTest;

std::string Opening(THelpFile& help, HelpId context) {
    const auto topic = help.GetTopic(context);
    topic->SetWidth(70);
    return topic->GetLine(0) + topic->GetLine(1);
}

TEST_F(WindowHelp, EveryWindowThatACommandOpensHasATopicOfItsOwn) {
    const std::unique_ptr<THelpFile> help = THelpFile::Open();
    ASSERT_NE(help, nullptr);
    const std::string general = Opening(*help, Desktop()->GetHelpCtx());
    const std::string none = Opening(*help, HelpId{0xFFFE});
    const auto check = [&](CommandId command) {
        const HelpId context = (TheTopView() ? TheTopView() : Application())->GetHelpCtx();
        const std::string opening = Opening(*help, context);
        EXPECT_NE(opening, general) << Number(command) << " has the desktop's help, " << Number(context);
        EXPECT_NE(opening, none) << Number(command) << " has no topic for " << Number(context);
    };
    for (const CommandId command : {Cmd::NewPanelWindow, Cmd::Calculator, Cmd::Calendar, Cmd::Game, Cmd::NewSheet,
                                    Cmd::OpenJotterix, Cmd::OpenClipboard, Cmd::UserScreenWindow}) {
        Send(command);
        check(command);
        Send(Cmd::CloseAllWindows);
    }
    // These wait for their answer. The window list needs a window to list.
    Send(Cmd::NewPanelWindow);
    for (const CommandId command : {Cmd::AsciiTable, Cmd::ShowMemoryMap, Cmd::ShowSystemInfo, Cmd::WindowList}) {
        terminal.Then([&] { check(command); }).Press("Esc");
        Send(command);
    }
}

}  // namespace
}  // namespace korvalith
