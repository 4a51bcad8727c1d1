/*
 * Keeps a one-row clock current and in place. PeriodicUpdate drives it: it reads the time, sets
 * the next wake-up, gets the text from CurrentText, fits the bounds to the text's length, and
 * redraws only if something changed. Draw merely paints the text_ stored there. WithWidth decides
 * which end stays put whenever the width changes, for updates and for stored bounds alike.
 */
#include "app/desktop/clock_view.h"

#include <algorithm>

#include "app/desktop/keyboard_macros.h"
#include "app/settings/interface_settings.h"
#include "core/text/numbers.h"
#include "core/text/strings.h"
#include "core/time/date_text.h"
#include "host/faults.h"
#include "host/terminal/terminal.h"
#include "resources/app/commands.h"
#include "resources/app/desktop.h"
#include "tui/events/keyboard.h"
#include "tui/program/program.h"
#include "tui/resources/strings.h"
#include "tui/views/updates.h"

namespace app {
namespace {

using namespace core;
using namespace tui;

constexpr std::string_view kRecordingText = ">MACRO<";
constexpr std::size_t kLongestText = 16;
constexpr std::size_t kHoursAndMinutes = 6;  // " 12:34"
constexpr std::size_t kSeparatorPlace = 3;
constexpr std::size_t kDaysInWeek = 7;
constexpr int kHalfSecond = 50;
constexpr int kModifierInterval = 6;

const ClockSettings& Settings() { return GetInterfaceSettings().clock; }

int UsualWidth() { return Settings().showSeconds ? TClockView::kWideWidth : TClockView::kNarrowWidth; }

TRect Corner(TPoint screen) { return {screen.x - UsualWidth(), 0, screen.x, 1}; }

// The clock grows and shrinks at the end that faces the middle of the screen.
TRect WithWidth(TRect bounds, int width, int screenWidth) {
    // This compares the clock's midpoint with the screen's, both doubled. On 80 columns, bounds 73
    // to 80 give 153 > 80, so the right edge stays and width 10 gives 70 to 80.
    if (bounds.a.x + bounds.b.x > screenWidth) return {bounds.b.x - width, bounds.a.y, bounds.b.x, bounds.a.y + 1};
    return {bounds.a.x, bounds.a.y, bounds.a.x + width, bounds.a.y + 1};
}

// Elsewhere a modifier is held for an instant only, and the clock would flicker with every Ctrl key.
bool ModifiersAreReal() { return host::TheTerminal().ReportsReleases(); }

// The ticks until the text can next change, so that an idle program wakes no more often than it must.
int IntervalAfter(const host::CalendarTime& now) {
    if (ModifiersAreReal() && (ShiftHeld() || CtrlHeld())) return kModifierInterval;
    const bool blinks = Settings().blinkSeparator && !Settings().showSeconds;
    // The wait ends at the half second, when the separator vanishes, or at the next full second.
    // With blinking on, both 20 and 70 hundredths leave 30.
    const int hundredths = (blinks && now.hundredths < kHalfSecond ? kHalfSecond : 100) - now.hundredths;
    // Division can round down to 0, which is the interval PeriodicUpdate gives a hidden clock.
    return std::max(static_cast<int>(hundredths * 10 * host::kMillisecond / host::kTick), 1);
}

// Rounds to the nearest cell: position 5 of 25 on a size of 43 is 8.6, and (430 + 25) / 50 gives
// 9. `before` must not be 0.
int Scaled(int position, int before, int after) { return (2 * position * after + before) / (2 * before); }

}  // namespace

TClockView::TClockView(TPoint screen) : TView(Corner(screen)) {
    options.Set(Option::TopSelect);
    RegisterUpdateView(this);
}

std::string TClockView::FormatTime(int hour, int minute, int second) {
    return ' ' + TimeToStr(hour, minute, second) + ' ';
}

std::string TClockView::FormatDay(const host::CalendarTime& day) {
    const std::string date = ' ' + FormatDate(day, Settings().showCentury) + ' ';
    if (!Settings().showDayOfWeek) return date;

    const std::string& own = Settings().daysOfWeek;
    // The user's own names count only at 14 or 21 characters, which is two or three for each day.
    const std::string names =
        own.size() == 2 * kDaysInWeek || own.size() == 3 * kDaysInWeek ? own : GetString(Text::DaysOfWeek);
    const std::size_t length = names.size() / kDaysInWeek;
    // With three-letter names, weekday 2 takes characters 6 to 8.
    return (' ' + names.substr(static_cast<std::size_t>(day.weekday) * length, length) + date).substr(0, kLongestText);
}

std::string TClockView::CurrentText(const host::CalendarTime& now) const {
    // Recording comes first, so a held Shift or Ctrl does not hide the notice.
    if (Macros().Recording()) return CenterStr(kRecordingText, UsualWidth());
    if (ModifiersAreReal() && ShiftHeld()) return ' ' + FormatSize(host::DescribeProcess().freeMemory) + ' ';
    if (ModifiersAreReal() && CtrlHeld()) return FormatDay(now);

    std::string text = FormatTime(now.hour, now.minute, now.second);
    if (Settings().showSeconds) return text;
    if (Settings().blinkSeparator && now.hundredths >= kHalfSecond) text[kSeparatorPlace] = ' ';
    // The seconds are cut off only here, which leaves the seven columns of kNarrowWidth.
    return text.substr(0, kHoursAndMinutes) + ' ';
}

void TClockView::PeriodicUpdate() {
    const host::CalendarTime now = host::LocalNow();
    updateInterval = GetState(State::Visible) ? IntervalAfter(now) : 0;
    // The interval is set before this return, so updates go on after a drag.
    if (!owner || GetState(State::Dragging)) return;

    const std::string text = CurrentText(now);
    TRect bounds = GetBounds();
    // Once the clock touches the right edge, WithWidth finds it in the right half and keeps that
    // edge.
    if (Settings().rightAlignClock) bounds.Move(owner->size.x - bounds.b.x, 0);
    bounds = WithWidth(bounds, static_cast<int>(text.size()), owner->size.x);
    if (text == text_ && bounds == GetBounds()) return;

    text_ = text;
    Locate(bounds);
    DrawView();
}

void TClockView::Draw() {
    TDrawBuffer line(GetColor(1));
    line.MoveStr(0, text_, GetColor(1));
    WriteLine(0, line);
}

void TClockView::HandleEvent(TEvent& event) {
    if (event.what != EventKind::MouseDown) return;
    if (event.doubleClick) {
        PutCommand(Cmd::Calendar);
    } else {
        // The size is both the least and the greatest allowed, so a drag moves the clock without
        // resizing it.
        DragView(event, {Drag::Move, Drag::LimitLeft, Drag::LimitTop, Drag::LimitRight, Drag::LimitBottom},
                 owner->GetExtent(), {size, size});
    }
    ClearEvent(event);
}

TRect TClockView::WideBounds() const { return WithWidth(GetBounds(), kWideWidth, owner->size.x); }

void TClockView::SetWideBounds(const TRect& bounds, TPoint screen) {
    const TRect extent{{}, screen};
    // Stored bounds must be exactly ten columns wide and end on the screen they were stored for.
    const bool usable = extent.Contains(bounds.a) && bounds.b.x == bounds.a.x + kWideWidth && bounds.b.x <= screen.x;
    SetBounds(usable ? WithWidth(bounds, size.x, screen.x) : WithWidth(Corner(screen), size.x, screen.x));
    // CalcBounds subtracts this difference from the owner's size and so gets `screen` back as the
    // size before.
    if (screen != owner->size) SetBounds(CalcBounds(owner->size - screen));
}

TRect TClockView::CalcBounds(TPoint delta) {
    const TPoint after = owner->size;
    const TPoint before = after - delta;
    // Scaled divides by these.
    if (before.x <= 0 || before.y <= 0) return GetBounds();

    // A clock at the right edge stays there: with width 7, going from 80 to 132 columns moves x
    // from 73 to min(132, 125) = 125.
    const bool atRightEdge = origin.x + size.x == before.x;
    const int x = std::max(std::min(atRightEdge ? after.x : Scaled(origin.x, before.x, after.x), after.x - size.x), 0);
    const int y = std::min(origin.y == before.y - 1 ? after.y : Scaled(origin.y, before.y, after.y), after.y - 1);
    return {x, y, x + size.x, y + 1};
}

TClockView* ClockView() { return Application() ? Application()->Find<TClockView>() : nullptr; }

}  // namespace app
