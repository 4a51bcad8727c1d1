#include "main/main_application.h"

#include "app/desktop/clock_view.h"
#include "app/desktop/layout.h"
#include "app/desktop/trash_can.h"
#include "app/run/idle_program.h"
#include "app/savers/screen_savers.h"
#include "app/settings/interface_settings.h"
#include "app/settings/saver_settings.h"
#include "app/settings/system_settings.h"
#include "core/system/system_info.h"
#include "host/keys.h"
#include "host/process/loader_link.h"
#include "main/dispatcher.h"
#include "main/program.h"
#include "main/tool.h"
#include "resources/app/desktop.h"
#include "resources/app/main_menu.h"
#include "resources/app/status_line.h"
#include "tui/menus/menu_bar.h"
#include "tui/menus/status_line.h"
#include "tui/program/desktop.h"
#include "tui/program/message_box.h"
#include "tui/program/system_error.h"
#include "tui/resources/dialogs.h"
#include "tui/settings.h"
#include "tui/views/command_set.h"

namespace korvalith {
namespace {

using namespace core;
using namespace tui;

// The panel window enables these while it is selected.
constexpr CommandId kFirstPanelCommand{200};
constexpr CommandId kLastPanelCommand{219};

template <class View>
std::unique_ptr<View> LoadFurniture(DialogId id, const TRect& bounds) {
    auto view = LoadResource<View>(id);
    if (!view) FatalExit("Invalid resource file.");
    view->SetBounds(bounds);
    return view;
}

// Whether the window in front gives the key that a menu item shows other work in its status line, or answers it
// itself: there its own use wins, and the menu does not show the key.
bool KeyDoesOtherWork(const TMenuItem& item, const TStatusLine* statusLine) {
    const std::optional<host::Key> key =
        item.keyCode != host::Key::None ? std::optional(item.keyCode) : host::KeyFromName(item.param);
    const TView* front = Desktop() ? Desktop()->current : nullptr;
    if (!key || !front || !statusLine) return false;
    const std::optional<CommandId> command = statusLine->CommandOf(*key, front->GetHelpCtx());
    return command && *command != item.command;
}

bool StartsWithCommandLine() {
    return FindHook(&Tool::newCommandLine) && !UiSettings().Has(InterfaceOption::HideCommandLine) &&
           !host::TheLoader().welcome.memo.commandLineHidden;
}

}  // namespace

TMainApplication::TMainApplication() {
    Init();
    AddTrashCan();
    AddClock();
}

std::unique_ptr<TStatusLine> TMainApplication::InitStatusLine() {
    return LoadFurniture<TStatusLine>(Dlg::StatusLine, {0, size.y - 1, size.x, size.y});
}

std::unique_ptr<TMenuBar> TMainApplication::InitMenuBar() {
    auto bar = LoadFurniture<TMenuBar>(Dlg::MainMenu, {0, 0, size.x, 1});
    if (bar->menu->Count() > 0)
        bar->menu->items.front().name = {'~', static_cast<char>(UiSettings().systemMenuChar), '~'};
    bar->options.Clear(Option::PreProcess);
    bar->options.Set(Option::PostProcess);
    bar->keyShown = [this](const TMenuItem& item) { return !KeyDoesOtherWork(item, statusLine.Get()); };
    return bar;
}

std::unique_ptr<TDesktop> TMainApplication::InitDesktop() {
    DisableCommands({Cmd::ZoomFullWidth});
    DisableCommands(TCommandSet::Range(kFirstPanelCommand, kLastPanelCommand));
    return std::make_unique<TDesktop>(app::DesktopBounds(size, StartsWithCommandLine()));
}

std::unique_ptr<TView> TMainApplication::InitCommandLine() {
    const auto newCommandLine = FindHook(&Tool::newCommandLine);
    if (!newCommandLine) return nullptr;
    std::unique_ptr<TView> line = newCommandLine(app::CommandLineBounds(size, StartsWithCommandLine()));
    if (!StartsWithCommandLine()) line->Hide();
    return line;
}

void TMainApplication::AddClock() {
    app::ClockSettings& settings = app::GetInterfaceSettings().clock;
    if (OsFlags().Has(OsFlag::WindowsNt) && settings.autoDisableSecondsWnt) {
        settings.showSeconds = false;
        settings.blinkSeparator = false;
    }
    auto* clock = Insert(std::make_unique<app::TClockView>(size));
    if (!UiSettings().Has(InterfaceOption::Clock)) clock->Hide();
    clock->PeriodicUpdate();
}

void TMainApplication::AddTrashCan() {
    const TPoint corner = desktop->size - TPoint{1, 1};
    desktop->Insert(std::make_unique<app::TTrashCan>(TRect(corner - app::TTrashCan::kSize, corner)));
}

void TMainApplication::OrderFurniture() {
    const DrawLock lock(this);
    Raise(menuBar);
    Raise(desktop);
}

void TMainApplication::Raise(TView* view) {
    view->MakeFirst();
    app::ClockView()->MakeFirst();
}

void TMainApplication::HandleEvent(TEvent& event) {
    // The top row belongs to the menu bar even where the desktop covers it.
    if (event.what == EventKind::MouseDown && event.buttons.Has(MouseButton::Left) && event.where.y == 0) {
        TView* clock = app::ClockView();
        if (!clock->GetState(State::Visible) || !clock->MouseInView(event.where)) menuBar->HandleEvent(event);
    }
    if (!event.Empty()) TApplication::HandleEvent(event);
    if (event.what != EventKind::Command) return;

    if (event.command == Cmd::MenuBarOpened && event.info.View() == menuBar) return Raise(menuBar);
    if (event.command == Cmd::MenuBarClosed && event.info.View() == menuBar) return Raise(desktop);
    DispatchCommand(event);
}

void TMainApplication::EventError(TEvent& event) {
    const bool inSaverCorner = event.what == EventKind::MouseMove && event.where == TPoint{size.x - 1, 0};
    if (inSaverCorner && app::GetSaverSettings().options.Has(app::SaverOption::ScreenCorners)) StartRandomScreenSaver();
}

void TMainApplication::ReloadTexts() {
    LoadKeyNames();
    desktop->ForEach([](TView& view) { view.ReloadTexts(); });
    statusLine->Destroy();
    menuBar->Destroy();
    statusLine = InsertBefore(InitStatusLine(), nullptr);
    menuBar = InsertBefore(InitMenuBar(), statusLine);
    Broadcast(this, Cmd::CommandSetChanged);
    Repaint();
}

void TMainApplication::OutOfMemory() { ShowError(Text::OutOfMemory); }

std::optional<int> TMainApplication::ScreenSaverDelay() const {
    const app::SaverSettings& savers = app::GetSaverSettings();
    return savers.StartsWhenIdle() ? std::optional(savers.delayMinutes) : std::nullopt;
}

void TMainApplication::StartRandomScreenSaver() { app::StartRandomScreenSaver(); }

bool TMainApplication::IdleProgramEnabled() const {
    return app::GetSystemSettings().shutdown.Has(app::ShutdownOption::IdleExit);
}

void TMainApplication::RunIdleProgram() { app::RunIdleProgram(); }

}  // namespace korvalith
