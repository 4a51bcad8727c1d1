// What the application does to an event before any view sees it, and when there is none.

#include <algorithm>
#include <array>

#include "app/desktop/keyboard_macros.h"
#include "app/desktop/whole_user_screen.h"
#include "app/panel_cues.h"
#include "app/settings/interface_settings.h"
#include "app/settings/system_settings.h"
#include "core/screen/window.h"
#include "core/system/system_info.h"
#include "core/text/numbers.h"
#include "core/time/dates.h"
#include "host/terminal/terminal.h"
#include "main/dispatcher.h"
#include "main/main_application.h"
#include "main/tool.h"
#include "resources/app/commands.h"
#include "resources/tui/commands.h"
#include "tui/events/keyboard.h"
#include "tui/events/wake_up.h"
#include "tui/menus/status_line.h"
#include "tui/program/message_box.h"
#include "tui/views/updates.h"

namespace korvalith {
namespace {

using namespace core;
using namespace tui;

// These work inside a dialog too, where the application would never be given them.
constexpr std::array kEarlyCommands{Cmd::Quit,          Cmd::Help,
                                    Cmd::ClearDialog,   Cmd::FindAdvancedOptions,
                                    Cmd::ShowLogo,      Cmd::BrowseDirectory,
                                    Cmd::ModemSettings, Cmd::DialerSettings,
                                    Cmd::OpenJotterix,  Cmd::OpenClipboard};

constexpr int kCommandBlocks = 10;
constexpr int kRestHundredths = 30;
constexpr int kRestCheckTicks = 2;

// Which of a run of keys this is, counted from 0.
std::optional<int> IndexAmong(Key first, int count, const TEvent& event) {
    const int index = event.ScanCode() - host::ScanOf(first);
    return index >= 0 && index < count ? std::optional(index) : std::nullopt;
}

void ShowScanCode(const TEvent& event) {
    if (!app::GetInterfaceSettings().showKeyCode.Has(app::KeyCodeDisplay::ScanCode)) return;
    const std::string digits = HexByte(event.ScanCode());
    std::transform(digits.begin(), digits.end(), ScreenRow(0).begin(), [](char digit) { return Cell{digit}; });
}

void RemindOfRestingCursor() {
    std::int32_t& lastMove = app::GetPanelCues().lastMoveTime;
    if (lastMove == 0) return;
    const std::int32_t rested = GetTimeHundredths() - lastMove;  // negative after midnight
    if (rested >= 0 && rested <= kRestHundredths) return;
    lastMove = 0;
    SendCommand(Desktop(), Cmd::CursorRested);
}

void RemindOfReleasedCtrl() {
    bool& wanted = app::GetPanelCues().openOnCtrlRelease;
    if (!host::TheTerminal().ReportsReleases()) wanted = false;
    if (!wanted || CtrlHeld()) return;
    wanted = false;
    SendCommand(Application(), Cmd::CtrlReleased);
}

void OfferTimeToOthers() {
    const app::SystemSettings& settings = app::GetSystemSettings();
    ReleaseTimeSlice(host::Flags<IdleMethod>::FromBits(settings.timeSlices.Bits()),
                     settings.multitask.Has(app::MultitaskOption::FirstMethodOnly));
}

}  // namespace

void TMainApplication::GetEvent(TEvent& event) {
    if (WinCloseRequested()) {
        // The user screen hides the question, and the key that leaves it would answer: the quit command leaves it
        // first, and asks on the desktop.
        if (app::UserScreenShown()) {
            event = TEvent::OfCommand(Cmd::Quit);
            return;
        }
        QuitByWindowsClose();
    }

    app::KeyboardMacros& macros = app::Macros();
    if (macros.Playing()) WakeWithin(0);
    TApplication::GetEvent(event);

    const bool wasPutBack = event.what == EventKind::KeyDown && keysPutBack_ > 0;
    if (wasPutBack) {
        --keysPutBack_;
    } else if (macros.Playing() && (event.Empty() || event.what == EventKind::KeyDown)) {
        if (!event.Empty()) macros.Postpone(event.keyCode);
        event = TEvent::OfKey(macros.NextKey());
    }

    if (event.Empty()) return RemindOfRestingCursor();
    if (event.what == EventKind::KeyDown) PrepareKey(event, !wasPutBack);
    const bool isEarly = std::find(kEarlyCommands.begin(), kEarlyCommands.end(), event.command) != kEarlyCommands.end();
    if (event.what == EventKind::Command && isEarly) DispatchCommand(event);
}

void TMainApplication::PutEvent(const TEvent& event) {
    if (event.what == EventKind::KeyDown) ++keysPutBack_;
    TApplication::PutEvent(event);
}

void TMainApplication::PrepareKey(TEvent& event, bool isNew) {
    if (event.keyCode == Key::None) return ClearEvent(event);
    ShowScanCode(event);
    if (TakeGlobalKey(event)) return;

    if (MessageBoxActive() && event.keyCode == Key::Left) event.keyCode = Key::ShiftTab;
    if (MessageBoxActive() && event.keyCode == Key::Right) event.keyCode = Key::Tab;
    if (isNew) app::Macros().Note(event.keyCode);
    if (statusLine && !screenSaver) statusLine->HandleEvent(event);
}

// The keys that only their modifiers tell from others, so that no menu or status line can bind them.
bool TMainApplication::TakeGlobalKey(TEvent& event) {
    if (event.keyCode == Key::ShiftIns && AltHeld() && !CtrlHeld()) {
        TEvent grab = TEvent::OfCommand(Cmd::ScreenGrab, 1);
        ClearEvent(event);
        DispatchCommand(grab);
        return true;
    }
    if (const auto block = IndexAmong(Key::CtrlF1, kCommandBlocks, event); block && ShiftHeld() && !TheTopView()) {
        event = {};
        if (const auto runCommandBlock = FindHook(&Tool::runCommandBlock)) runCommandBlock(*block + 1, event);
        return true;
    }
    if (const auto macro = IndexAmong(Key::Alt1, app::KeyboardMacros::kCount, event);
        macro && ShiftHeld() != CtrlHeld()) {
        ShiftHeld() ? app::Macros().Record(*macro) : app::Macros().Play(*macro);
        ClearEvent(event);
        return true;
    }
    if (event.keyCode == Key::Alt0 && ShiftHeld()) {
        event = TEvent::OfCommand(Cmd::QuickDirsMenu);
        return true;
    }
    return false;
}

void TMainApplication::QuitByWindowsClose() {
    TEvent quit = TEvent::OfCommand(Cmd::Quit);
    DispatchCommand(quit);
    if (quit.Empty()) return;
    EndModal(Cmd::Quit);
    // The main loop sees that only once it has an event again, which an open dialog would keep from it.
    PutCommand(Cmd::Cancel);
}

void TMainApplication::Idle() {
    if (!idleSuspended) OfferTimeToOthers();
    TApplication::Idle();
    UpdateViews(true);
    CallTools(&Tool::idle);
    RemindOfReleasedCtrl();
    if (app::GetPanelCues().lastMoveTime != 0) WakeWithin(kRestCheckTicks);
}

}  // namespace korvalith
