/*
 * Feeds the main loop: `GetEvent` takes events from the queue, then the mouse, then the keyboard,
 * and with none at hand runs `Idle` and, unless it is polling, sleeps until there is input. On the
 * way it follows a resized terminal, keeps the status line current and restarts or checks the
 * inactivity timers. The rest chooses palette and shadow for the screen mode, and checks windows
 * and dialogs before they open. The `application` pointer, set by the constructor and cleared at
 * the end of the destructor, serves the free accessor functions.
 */
#include "tui/program/program.h"

#include <utility>

#include "core/files/device_errors.h"
#include "core/system/memory.h"
#include "core/text/numbers.h"
#include "host/faults.h"
#include "host/terminal/terminal.h"
#include "resources/tui/commands.h"
#include "tui/colors/palette.h"
#include "tui/events/keyboard.h"
#include "tui/events/mouse.h"
#include "tui/events/wake_up.h"
#include "tui/menus/menu_bar.h"
#include "tui/menus/status_line.h"
#include "tui/resources/dialogs.h"
#include "tui/settings.h"
#include "tui/views/command_set.h"
#include "tui/views/dialog_data.h"

namespace tui {

using namespace core;

namespace {

constexpr std::size_t kMaxQueuedEvents = 15;
constexpr int kSecondsPerMinute = 60;
constexpr int kIdleProgramSeconds = 3600;

TProgram* application = nullptr;

TRect ScreenBounds() { return {0, 0, ScreenWidth(), ScreenHeight()}; }

// 1 to 9, or 0 for any other event.
int WindowNumberOf(const TEvent& event) {
    if (event.what != EventKind::KeyDown || event.CharCode() != 0) return 0;
    if (event.keyCode < Key::CtrlShift1 || event.keyCode > Key::CtrlShift9) return 0;
    // Counts on the nine keys having consecutive scan codes: the first gives 0 + 1 = 1, the ninth
    // 8 + 1 = 9.
    return event.ScanCode() - host::ScanOf(Key::CtrlShift1) + 1;
}

}  // namespace

TProgram* Application() { return application; }
TDesktop* Desktop() { return application ? application->desktop.Get() : nullptr; }
TMenuBar* MenuBar() { return application ? application->menuBar.Get() : nullptr; }
TStatusLine* StatusLine() { return application ? application->statusLine.Get() : nullptr; }
bool QuitAgreed() { return application && application->endState == Cmd::Quit; }
TView* CommandLine() { return application ? application->commandLine.Get() : nullptr; }

TProgram::TProgram() : TGroup(ScreenBounds()), idleTimer(NewTimer(0)), saverTimer_(idleTimer) {
    application = this;
    state = {State::Visible, State::Selected, State::Focused, State::Modal, State::Exposed};
    options = {};
}

void TProgram::Init() {
    InitScreen();
    // The two lines come before the desktop, because `InitDesktop` looks at them to leave a row
    // free for each.
    statusLine = Insert(InitStatusLine());
    menuBar = Insert(InitMenuBar());
    desktop = Insert(InitDesktop());
    commandLine = Insert(InitCommandLine());
    if (statusLine) statusLine->GrowTo(statusLine->size.x, 1);
    if (menuBar) menuBar->GrowTo(menuBar->size.x, 1);
}

TProgram::~TProgram() {
    SetState(State::Exposed, false);
    DeleteDestroyedViews();
    // The windows go while they can still reach the desktop and the program, and from the back, so that none of them
    // gets the focus on its way out.
    while (desktop && desktop->Last()) desktop->Last()->Destroy();
    DeleteDestroyedViews();
    // `Desktop()` answers null from here on, while `Application()` still works for the subviews
    // that go next.
    desktop = nullptr;
    DestroySubViews();
    application = nullptr;
}

std::unique_ptr<TStatusLine> TProgram::InitStatusLine() { return nullptr; }

std::unique_ptr<TMenuBar> TProgram::InitMenuBar() { return nullptr; }

std::unique_ptr<TDesktop> TProgram::InitDesktop() {
    // A screen of 80 by 25 with both lines gives the desktop rows 1 to 23, as the bottom bound is
    // exclusive.
    return std::make_unique<TDesktop>(TRect(0, menuBar ? 1 : 0, size.x, size.y - (statusLine ? 1 : 0)));
}

void TProgram::Run() { Execute(); }

void TProgram::EventDone() { DeleteDestroyedViews(); }

// The screen

std::span<Cell> TProgram::Image() { return size == ScreenBounds().Size() ? ScreenBuffer() : std::span<Cell>(); }

Palette TProgram::GetPalette() const { return Colors().Current(); }

void TProgram::InitScreen() {
    const ScreenMode mode = GetScreenMode();
    const bool mono = mode == ScreenMode::Mono;
    // The shadow is two columns wide where the screen has many columns for its rows: 80 by 25
    // gives 2, since 80 >= 50, and 80 by 50 gives 1.
    ShadowSize() = mono ? TPoint{} : TPoint{ScreenWidth() >= 2 * ScreenHeight() ? 2 : 1, 1};
    Colors().showMarkers = mono;
    Colors().appPalette = mono                               ? PaletteKind::Mono
                          : mode == ScreenMode::BlackWhite80 ? PaletteKind::BlackWhite
                                                             : PaletteKind::Color;
}

void TProgram::ReinitScreen(ScreenMode mode, std::optional<ScreenSize> size) {
    // The mode comes first, since `InitScreen` and the layout both read the mode and size that
    // result.
    SetVideoMode(mode, size);
    InitScreen();
    ScreenResized();
    SetBlinking(Screen().blinking);
}

// Unlike a change of mode, a resize leaves the user's choice of palette alone.
void TProgram::FollowTerminal() {
    const PaletteKind palette = Colors().appPalette;
    const bool markers = Colors().showMarkers;
    ReinitScreen(GetScreenMode());
    Colors().showMarkers = markers;
    // The layout was drawn with the palette `InitScreen` picked, so a different choice of the
    // user's needs a second drawing.
    if (std::exchange(Colors().appPalette, palette) != palette) Repaint();
}

void TProgram::ScreenResized() { ChangeBounds(ScreenBounds()); }

void TProgram::Redraw() {
    if (GetBounds() != ScreenBounds()) return ChangeBounds(ScreenBounds());
    TGroup::Redraw();
}

void TProgram::Repaint() { DrawView(); }

// Events

void TProgram::PutEvent(const TEvent& event) {
    if (event.Empty()) return;
    // When the queue is full the oldest event gives way: a sixteenth pushes out the first.
    if (queue_.size() == kMaxQueuedEvents) queue_.pop_front();
    queue_.push_back(event);
}

void TProgram::GetEvent(TEvent& event) {
    const bool polling = TakePolling();
    if (!TakeEvent(event)) {
        Idle();
        if (queue_.empty()) {
            CheckCommandLineCursor();
            if (!polling) Sleep();
        }
        // A polling caller must not wait and has had its look at the input, so it tries again only
        // for what `Idle` queued; `event` may stay empty.
        if (!polling || !queue_.empty()) TakeEvent(event);
    }
    WatchInactivity(!event.Empty());
    OfferToStatusLine(event);
}

bool TProgram::TakeEvent(TEvent& event) {
    if (TerminalResized()) FollowTerminal();
    // Keys that come in a burst must find the menus and buttons as up to date as keys typed slowly.
    UpdateKeysAndCommands();
    if (!queue_.empty()) {
        event = std::move(queue_.front());
        queue_.pop_front();
        return true;
    }
    GetMouseEvent(event);
    if (event.Empty()) GetKeyEvent(event);
    // A fresh press or click clears the disk error flag; a key release does not, nor do queued
    // events, which have returned above.
    if (event.Is({EventKind::KeyDown, EventKind::MouseDown}) && !IsKeyRelease(event.keyCode)) {
        DeviceErrors().diskErrorFlag = false;
    }
    return !event.Empty();
}

void TProgram::Idle() { UpdateKeysAndCommands(); }

void TProgram::UpdateKeysAndCommands() {
    if (statusLine) statusLine->PeriodicUpdate();
    if (TakeCommandSetChanged()) Broadcast(this, Cmd::CommandSetChanged);
}

void TProgram::Sleep() {
    ShowFreeMemory();
    SleepUntilInput();
}

void TProgram::WatchInactivity(bool active) {
    // Input restarts both timers, busy work only the saver's, so time spent busy still counts
    // towards the idle program's hour.
    if (active) idleTimer = NewTimer(0);
    if (active || busyCount > 0) {
        saverTimer_ = NewTimer(0);
        return;
    }
    if (IdleProgramEnabled() && ElapsedSecs(idleTimer) > kIdleProgramSeconds) {
        // Restarted before the call, so that events fetched while the idle program runs would not
        // start it again.
        idleTimer = NewTimer(0);
        RunIdleProgram();
    }
    const std::optional<int> minutes = ScreenSaverDelay();
    if (!screenSaver && minutes && ElapsedSecs(saverTimer_) >= *minutes * kSecondsPerMinute) {
        saverTimer_ = NewTimer(0);
        StartRandomScreenSaver();
        // Restarted once more, so that the time the start took does not count towards the next
        // delay.
        saverTimer_ = NewTimer(0);
    }
}

// Done here so that the status line can be clicked during a modal dialog too.
void TProgram::OfferToStatusLine(TEvent& event) {
    if (!statusLine || screenSaver || event.what != EventKind::MouseDown || !event.buttons.Has(MouseButton::Left))
        return;
    const auto clicked = [&](TView& view) { return view.GetState(State::Visible) && view.MouseInView(event.where); };
    // The click goes to the status line only when that is the first match in the group; a view
    // that covers it and comes earlier keeps the click.
    if (FirstThat(clicked) == statusLine) statusLine->HandleEvent(event);
}

// The command line never has the focus, but shows the cursor while no other view does.
void TProgram::CheckCommandLineCursor() {
    if (busyCount > 0 || screenSaver || !commandLine) return;
    if (commandLine->size.y == 0 || !commandLine->GetState(State::Visible)) return;
    const host::Cursor shown = GetCursor();
    if (shown.shape == CursorShape::Hidden || shown.y == commandLine->origin.y) commandLine->PeriodicUpdate();
}

// Where there is no clock, holding Shift shows the free memory in its place.
void TProgram::ShowFreeMemory() {
    // Without release reports the program could not tell when Shift is let go, and the figure
    // would stay.
    const bool wanted =
        ShiftHeld() && host::TheTerminal().ReportsReleases() && !UiSettings().Has(InterfaceOption::Clock);
    const bool wasShown = std::exchange(freeMemoryShown_, wanted);
    TView* top = menuBar && !UiSettings().Has(InterfaceOption::HideMenuBar) ? static_cast<TView*>(menuBar) : desktop;
    if (!top || !desktop) return;

    if (wanted) {
        TDrawBuffer text;
        const int width =
            text.MoveStr(0, " " + FormatSize(host::DescribeProcess().freeMemory) + " ", desktop->GetColor(1));
        top->WriteLine(top->size.x - width, 0, width, 1, text);
    } else if (wasShown) {
        // Drawn once, on the first pass after the figure is no longer wanted, to wipe it.
        top->DrawView();
    }
}

void TProgram::HandleEvent(TEvent& event) {
    if (const int number = WindowNumberOf(event); number != 0 && CanMoveFocus()) {
        // The key is used up only if a window answers; otherwise it goes on to the views as usual.
        if (Broadcast(desktop, Cmd::SelectWindowNumber, number)) ClearEvent(event);
    }
    TGroup::HandleEvent(event);
    // Looked at after the subviews, so one that clears the event keeps the program running.
    if (event.IsCommand(Cmd::Quit)) {
        EndModal(Cmd::Quit);
        ClearEvent(event);
    }
}

void TProgram::WaitEvent() {
    TEvent event;
    do {
        GetEvent(event);
    } while (!event.Is({EventKind::MouseDown, EventKind::KeyDown}) || IsKeyRelease(event.keyCode));
}

// Opening windows and dialogs

bool TProgram::IsValidView(TView& view) {
    if (LowMemory()) {
        OutOfMemory();
        return false;
    }
    AwakenLoaded(view);
    return view.Valid(Cmd::Valid);
}

bool TProgram::CanMoveFocus() { return !desktop || desktop->Valid(Cmd::ReleasedFocus); }

TView* TProgram::InsertValidWindow(std::unique_ptr<TView> window) {
    ViewRef<> inserted;
    // The window is asked before the focus, and moves only when both agree; a refused one is
    // destroyed by the `reset` below.
    if (desktop && window && IsValidView(*window) && CanMoveFocus()) inserted = desktop->Insert(std::move(window));
    window.reset();
    Idle();
    return inserted;
}

CommandId TProgram::ExecDialog(TView& dialog, DialogData* data) {
    if (!IsValidView(dialog) || !FitsOrSaysWhyNot(dialog, *this)) return Cmd::Cancel;
    if (data) {
        data->Rewind();
        dialog.SetData(*data);
    }
    const CommandId answer = ExecView(dialog);
    // Emptied first, so that the user's answers replace the old records. After a cancel the data
    // keeps what it held.
    if (data && answer != Cmd::Cancel) dialog.GetData(*data = {});
    if (data) data->Rewind();
    return answer;
}

CommandId TProgram::ExecDialog(std::unique_ptr<TView> dialog, DialogData* data) {
    return dialog ? ExecDialog(*dialog, data) : Cmd::Cancel;
}

// A count, so that scopes can nest. One made before there is a program keeps a null reference and
// changes nothing at its end either.
BusyScope::BusyScope() : program_(application) {
    if (program_) ++program_->busyCount;
}

BusyScope::~BusyScope() {
    if (program_) --program_->busyCount;
}

}  // namespace tui
