#pragma once

#include "tui/program/application.h"

namespace korvalith {

// The application: the screen's furniture, and what happens to an event before and after the views see it.
class TMainApplication final : public tui::TApplication {
public:
    TMainApplication();

    void GetEvent(tui::TEvent& event) override;
    void PutEvent(const tui::TEvent& event) override;
    void HandleEvent(tui::TEvent& event) override;
    void EventError(tui::TEvent& event) override;
    void Idle() override;
    void OutOfMemory() override;
    void ReloadTexts() override;

    // The desktop covers the rows of a hidden menu bar and status line, and the clock lies over everything.
    void OrderFurniture();

private:
    std::unique_ptr<tui::TStatusLine> InitStatusLine() override;
    std::unique_ptr<tui::TMenuBar> InitMenuBar() override;
    std::unique_ptr<tui::TDesktop> InitDesktop() override;
    std::unique_ptr<tui::TView> InitCommandLine() override;
    void AddClock();
    void AddTrashCan();

    std::optional<int> ScreenSaverDelay() const override;
    void StartRandomScreenSaver() override;
    bool IdleProgramEnabled() const override;
    void RunIdleProgram() override;

    void QuitByWindowsClose();
    void PrepareKey(tui::TEvent& event, bool isNew);
    bool TakeGlobalKey(tui::TEvent& event);
    void Raise(tui::TView* view);

    // Keys that a view has put back. They come before any other, and a macro has seen them already.
    int keysPutBack_ = 0;
};

}  // namespace korvalith
