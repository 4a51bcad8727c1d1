// The one help window.

#include <memory>

#include "app/desktop/whole_user_screen.h"
#include "core/objects/registry.h"
#include "core/screen/window.h"
#include "main/tool.h"
#include "resources/app/commands.h"
#include "resources/app/desktop.h"
#include "resources/tui/commands.h"
#include "tui/help/help_file.h"
#include "tui/help/help_topic.h"
#include "tui/help/help_window.h"
#include "tui/menus/menu_view.h"
#include "tui/program/message_box.h"
#include "tui/program/program.h"
#include "tui/progress/progress_box.h"

namespace korvalith {
namespace {

using namespace tui;

ViewRef<THelpWindow> helpWindow;

bool GrabbingScreen() {
    const auto grabbing = FindHook(&Tool::grabbingScreen);
    return grabbing && grabbing();
}

// Whether something else has the events to itself, so that a window on the desktop would get none.
bool MustBeModal() {
    const TView* current = Desktop()->current;
    return TheTopView() || MenuActive() || GrabbingScreen() || app::UserScreenShown() ||
           (current && current->GetState(State::Dragging));
}

std::unique_ptr<THelpWindow> NewHelpWindow(HelpId context) {
    auto file = THelpFile::Open();
    if (file) return Application()->ValidView(std::make_unique<THelpWindow>(std::move(file), context));
    ErrorBoxId(Text::NoHelpFile);
    return nullptr;
}

// A help window on the desktop stays as it is, at its own topic.
void ShowModally(HelpId context) {
    if (auto* running = dynamic_cast<THelpWindow*>(TheTopView())) return running->SwitchToTopic(context);
    const std::string title = core::HostWindow().appTitle;
    if (const auto window = NewHelpWindow(context)) Application()->ExecView(*window);
    core::SetAppTitle(title);
}

void ShowOnDesktop(HelpId context) {
    if (helpWindow) {
        helpWindow->SwitchToTopic(context);
        helpWindow->Focus();
    } else if (auto window = NewHelpWindow(context)) {
        window->options.Set({Option::Tileable, Option::TopSelect});
        helpWindow = Application()->InsertWindow(std::move(window));
    }
}

// A progress box never takes the focus, yet while it shows work that has a topic of its own, that is what F1 asks
// about; others leave it to the view that has the focus.
HelpId AskedContext() {
    if (TheTopView()) return TheTopView()->GetHelpCtx();
    const auto* box = Desktop() ? Desktop()->Find<TProgressBox>() : nullptr;
    if (box && box->GetState(State::Visible) && box->helpCtx != kNoHelp) return box->helpCtx;
    return Application()->GetHelpCtx();
}

void ShowHelp(TEvent& event) {
    const HelpId context = event.command == Cmd::Help ? AskedContext() : static_cast<HelpId>(event.info.Number());
    event = {};
    MustBeModal() ? ShowModally(context) : ShowOnDesktop(context);
}

}  // namespace

Tool HelpTool() {
    return {
        .commands = {{Cmd::Help, ShowHelp}, {Cmd::HelpOnTopic, ShowHelp}},
        .registerTypes =
            [] {
                core::RegisterType<THelpTopic>(THelpTopic::kObjType);
                core::RegisterType<THelpIndex>(THelpIndex::kObjType);
            },
    };
}

}  // namespace korvalith
