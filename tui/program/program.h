#pragma once

#include <deque>
#include <memory>
#include <optional>

#include "core/screen/screen.h"
#include "tui/program/desktop.h"
#include "tui/views/group.h"

namespace tui {

class TMenuBar;
class TStatusLine;

// The group that covers the screen. It is the source of all events and runs the main loop. There is one at a time.
class TProgram : public TGroup {
public:
    ~TProgram() override;

    virtual void Run();

    void GetEvent(TEvent& event) override;
    void PutEvent(const TEvent& event) override;
    void HandleEvent(TEvent& event) override;
    Palette GetPalette() const override;
    void Redraw() override;
    // Runs whenever there is no event, before the program sleeps.
    virtual void Idle();
    // Waits for a key or a click, and drops it.
    virtual void WaitEvent();

    // Sets the shadow and the palette that suit the screen.
    virtual void InitScreen();
    // Asks for a text mode, and lays everything out for the size that results. `size` is for a mode that has none of
    // its own, as core::SetVideoMode says.
    void ReinitScreen(core::ScreenMode mode, std::optional<core::ScreenSize> size = std::nullopt);
    // Draws everything afresh, as is needed when the colours have changed.
    void Repaint();

    // Passes a new view on if it is fit to be shown, and else destroys it.
    template <std::derived_from<TView> View>
    std::unique_ptr<View> ValidView(std::unique_ptr<View> view) {
        return view && IsValidView(*view) ? std::move(view) : nullptr;
    }
    bool IsValidView(TView& view);
    bool CanMoveFocus();

    // Opens a window on the desktop; null when it, or the window that has the focus, refuses.
    template <std::derived_from<TView> Window>
    Window* InsertWindow(std::unique_ptr<Window> window) {
        return static_cast<Window*>(InsertValidWindow(std::move(window)));
    }

    // Runs a dialog over the whole screen. The data is shown in it and, unless it is cancelled, replaced by the user's.
    CommandId ExecDialog(TView& dialog, DialogData* data = nullptr);
    CommandId ExecDialog(std::unique_ptr<TView> dialog, DialogData* data = nullptr);

    virtual void OutOfMemory() {}

    void SuspendIdle() { idleSuspended = true; }
    void ResumeIdle() { idleSuspended = false; }

    // The screen furniture. Each is a subview, or null; whoever replaces one sets its reference.
    ViewRef<TDesktop> desktop;
    ViewRef<TMenuBar> menuBar;
    ViewRef<TStatusLine> statusLine;
    ViewRef<> commandLine;

    core::TTickTimer idleTimer;  // runs since the user's last action
    bool idleSuspended = false;
    int busyCount = 0;      // see `BusyScope`
    ViewRef<> screenSaver;  // the one that is running

protected:
    TProgram();
    // Builds the furniture. The most derived constructor calls this, since the functions below are virtual.
    void Init();
    virtual std::unique_ptr<TStatusLine> InitStatusLine();
    virtual std::unique_ptr<TMenuBar> InitMenuBar();
    virtual std::unique_ptr<TDesktop> InitDesktop();
    virtual std::unique_ptr<TView> InitCommandLine() { return nullptr; }

    // Lays the views out after the screen has changed its size.
    virtual void ScreenResized();

    // The minutes without input after which a saver starts; none for never.
    virtual std::optional<int> ScreenSaverDelay() const { return std::nullopt; }
    virtual void StartRandomScreenSaver() {}
    // After an hour without input the idle program runs, if it is enabled and nothing is busy.
    virtual bool IdleProgramEnabled() const { return false; }
    virtual void RunIdleProgram() {}

    std::span<Cell> Image() override;
    void EventDone() override;

private:
    TView* InsertValidWindow(std::unique_ptr<TView> window);
    bool TakeEvent(TEvent& event);
    void FollowTerminal();
    void UpdateKeysAndCommands();
    void Sleep();
    void WatchInactivity(bool active);
    void OfferToStatusLine(TEvent& event);
    void CheckCommandLineCursor();
    void ShowFreeMemory();

    std::deque<TEvent> queue_;
    core::TTickTimer saverTimer_;
    bool freeMemoryShown_ = false;
};

// Each is null while there is none.
TProgram* Application();
TMenuBar* MenuBar();
TStatusLine* StatusLine();
TView* CommandLine();

// Whether the user has agreed to end the program. Long work stops at its next poll then, without asking.
bool QuitAgreed();

// Marks long work, during which neither a screen saver nor the idle program starts.
class BusyScope {
public:
    BusyScope();
    BusyScope(const BusyScope&) = delete;
    BusyScope& operator=(const BusyScope&) = delete;
    ~BusyScope();

private:
    ViewRef<TProgram> program_;
};

}  // namespace tui
