#pragma once

#include <string>
#include <vector>

#include "desk/calendar/calendar_dates.h"
#include "desk/calendar/holiday_rules.h"
#include "tui/views/window.h"

namespace desk {

// The month grid of the calendar, with the selected day and what the holiday rules say about it.
class TMonthView : public tui::TView {
public:
    static constexpr int kWidth = 28;
    static constexpr int kHeight = 11;

    explicit TMonthView(const core::TRect& bounds);
    explicit TMonthView(core::TStream& stream);
    ~TMonthView() override;
    void Store(core::TStream& stream) const override;

    void Draw() override;
    tui::Palette GetPalette() const override;
    void HandleEvent(tui::TEvent& event) override;
    void PeriodicUpdate() override;

    const CalDate& Selected() const { return shown_; }
    void SelectDate(CalDate date);
    void SelectToday();
    const DayMarks& Marks() const { return marks_; }

private:
    void Start();
    void Refresh();
    bool HandleKey(tui::Key key);
    void HandleMouse(const tui::TEvent& event);
    int FirstGridWeekday() const;
    // The grid position of a day, from 0, counted from the first cell of row 2.
    int CellOf(int day) const;
    std::string DayNames() const;

    CalDate shown_;
    CalDate today_;
    bool sundayFirst_ = false;
    int infoScroll_ = 0;
    DayMarks marks_;
};

// The window of the calendar; there is one at most.
class TCalendarWindow : public tui::TWindow {
public:
    TCalendarWindow();
    explicit TCalendarWindow(core::TStream& stream);
    ~TCalendarWindow() override;

    tui::Palette GetPalette() const override;
    void HandleEvent(tui::TEvent& event) override;

    TMonthView* MonthView() const { return view_; }

private:
    TMonthView* view_ = nullptr;
};

// Brings the calendar to the front, or opens it.
void OpenCalendar();
// Whether weeks start on Sunday, by the settings and the active language.
bool CalendarSundayFirst();

void RegisterCalendar();

}  // namespace desk
