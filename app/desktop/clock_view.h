#pragma once

#include <string>

#include "host/clock.h"
#include "tui/views/view.h"

namespace app {

// The clock at the end of the menu row. It shows the free memory while Shift is held, the date while Ctrl is, and that
// a macro is being recorded.
class TClockView : public tui::TView {
public:
    static constexpr int kWideWidth = 10;
    static constexpr int kNarrowWidth = 7;

    // In the top right corner of a screen of that size.
    explicit TClockView(core::TPoint screen);

    static std::string FormatTime(int hour, int minute, int second);
    static std::string FormatDay(const host::CalendarTime& day);

    void Draw() override;
    void HandleEvent(tui::TEvent& event) override;
    void PeriodicUpdate() override;

    // The bounds as the desktop file keeps them: those of a clock with seconds. Useless ones give the usual place.
    core::TRect WideBounds() const;
    void SetWideBounds(const core::TRect& bounds, core::TPoint screen);

    // Keeps its place, in proportion, on a screen that has changed its size.
    core::TRect CalcBounds(core::TPoint delta) override;

private:
    std::string CurrentText(const host::CalendarTime& now) const;

    std::string text_;
};

// Null while there is no application.
TClockView* ClockView();

}  // namespace app
