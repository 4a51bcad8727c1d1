#pragma once

#include <cstdint>

#include "app/run/command_prompt.h"
#include "tui/lists/scroller.h"
#include "tui/views/window.h"

namespace app {

// A window on the user screen, the output that the commands left, so that it can be read beside the panels. Typing in
// it goes to the command line.
class TUserScreenWindow final : public tui::TWindow, public FeedsCommandLine {
public:
    static constexpr std::uint16_t kObjType = 6361;

    TUserScreenWindow();
    explicit TUserScreenWindow(core::TStream& stream);
    void Store(core::TStream& stream) const override;

    core::TRect CalcBounds(core::TPoint delta) override;
    void SetState(tui::State bit, bool enable) override;
    void HandleEvent(tui::TEvent& event) override;

private:
    int fittedWidth_ = 0;  // of the screen, when the bounds were last fitted to it
};

class TUserScreenScroller final : public tui::TScroller {
public:
    static constexpr std::uint16_t kObjType = 6362;

    TUserScreenScroller(const core::TRect& bounds, tui::TScrollBar* horizontal, tui::TScrollBar* vertical);
    explicit TUserScreenScroller(core::TStream& stream) : TScroller(stream) {}

    void Draw() override;
    void HandleEvent(tui::TEvent& event) override;
};

// Cmd::UserScreenWindow: selects the window, or opens one; closes it when it is selected already.
void OpenUserScreenWindow();

}  // namespace app
