/*
 * Shows one month in a small window and lets keys and mouse move the selected day. Every move ends
 * in SelectDate, which brings the date into range, has the holiday rules applied again and
 * redraws; drawing then works from the stored date and marks. CellOf ties days to places in the
 * grid for both drawing and clicks. The window passes events on to the view, and a file-wide
 * pointer to the open window lets OpenCalendar bring it forward instead of making a second one.
 */
#include "desk/calendar/calendar_window.h"

#include <algorithm>
#include <array>

#include "app/settings/desk_settings.h"
#include "app/settings/ini_settings.h"
#include "app/settings/interface_settings.h"
#include "core/objects/registry.h"
#include "core/streams/stream.h"
#include "core/text/letter_case.h"
#include "core/text/numbers.h"
#include "host/clock.h"
#include "resources/app/commands.h"
#include "resources/app/desktop.h"
#include "resources/desk/calendar.h"
#include "resources/tui/commands.h"
#include "tui/program/program.h"
#include "tui/resources/language.h"
#include "tui/resources/strings.h"
#include "tui/views/updates.h"

namespace desk {

using namespace core;
using namespace tui;
using app::CalendarOption;

namespace {

constexpr int kDaysInWeek = 7;
// A day takes a mark or blank, two digits, and another mark or blank.
constexpr int kCellWidth = 4;
constexpr int kTitleRow = 0;
constexpr int kNamesRow = 1;
constexpr int kFirstWeekRow = 2;
// Six rows are needed: a month of 31 days that begins in the last column ends in cell 6 + 30 = 36,
// which is in the sixth row.
constexpr int kLastWeekRow = 7;
constexpr int kFirstInfoRow = 8;
constexpr int kInfoRows = 3;
constexpr int kYearEnd = 19;  // the year ends before this column
constexpr int kArrowsColumn = 19;
constexpr int kWeekColumn = 20;
constexpr int kUpdateTicks = 20;

// The columns of the three signs at the top right.
constexpr int kBackFrom = 18, kBackTo = 20;
constexpr int kOnFrom = 21, kOnTo = 23;
constexpr int kTodayFrom = 24, kTodayTo = 26;
// Drawn from column 19, the signs fall on columns 20, 23 and 26, the last column of each click
// range above. A change to this text has to keep step with those ranges.
constexpr std::string_view kArrows = " \x11  \x10  \x04 ";
constexpr char kMarkLeft = '\x10';
constexpr char kMarkRight = '\x11';

// Entries count from 1. Day classes 1 to 4 take entries 3 to 6, which is why the title starts at
// 7. A colour goes through both palettes below: text is entry 2, which leads to 6 in the window's
// palette and there to 205.
enum Colour { kArrowColour = 1, kTextColour, kClassColour, kTitleColour = 7, kInfoColour };

// The month view's colours, in the window's palette.
constexpr std::uint8_t kViewPalette[] = {3, 6, 7, 8, 9, 10, 11, 12};
// Frame and scroll bars of a dialog, then the calendar's own entries.
constexpr std::uint8_t kWindowPalette[] = {32, 33, 34, 35, 36, 205, 206, 207, 208, 209, 210, 211};

// 30 columns by 13 rows. Less the frame that leaves 28 by 11: seven cells of four columns, and
// rows 0 to 10 from the title to the last info line.
constexpr TRect kWindowBounds{1, 1, 31, 14};
constexpr TPoint kWindowPlace{25, 7};

// These numbers identify the types in a stream, so they must differ from each other and stay the
// same between storing and loading.
constexpr std::uint16_t kMonthViewType = 27000;
constexpr std::uint16_t kCalendarWindowType = 27001;

// Does not own the window. Both constructors set it and the destructor clears it.
TCalendarWindow* openCalendar = nullptr;

CalDate Today() {
    const host::CalendarTime now = host::LocalNow();
    return {now.year, now.month, now.day};
}

CalDate Checked(CalDate date) {
    // Year and month come first because the limit for the day depends on them; with a month
    // outside 1 to 12 the length would be 0 and the range for the day would be reversed.
    date.year = std::clamp(date.year, kCalFirstYear, kCalLastYear);
    date.month = std::clamp(date.month, 1, 12);
    date.day = std::clamp(date.day, 1, CalDaysInMonth(date.month, date.year));
    if (!CalDayExists(date.day, date.month, date.year)) date.day = kFirstGregorianDay;
    return date;
}

}  // namespace

bool CalendarSundayFirst() {
    switch (app::GetDeskSettings().calendar.sundayFirst) {
        case app::FirstWeekday::Monday: return false;
        case app::FirstWeekday::Sunday: return true;
        // With neither day chosen the language decides: Monday for Russian, Sunday for the others.
        // The name is put in capitals so that its case does not matter.
        default: {
            std::string language = GetActiveLanguage();
            UpStr(language);
            return language != "RUSSIAN";
        }
    }
}

TMonthView::TMonthView(const TRect& bounds) : TView(bounds) {
    options.Set(Option::Selectable);
    // MouseAuto repeats while a button is held, so holding an arrow keeps turning the months.
    // Broadcasts bring the refresh command.
    eventMask.Set({EventKind::Broadcast, EventKind::MouseAuto});
    // Must be set before Start, whose Refresh applies the rules to the shown date.
    shown_ = Today();
    Start();
}

TMonthView::TMonthView(TStream& stream) : TView(stream) {
    CalDate date;
    // Same order and widths as in Store; the last calendar year, 65535, just fits the 16 bits. The
    // values go through Checked because a stream can hold numbers that form no date.
    date.year = stream.Read<std::uint16_t>();
    date.month = stream.Read<std::uint8_t>();
    date.day = stream.Read<std::uint8_t>();
    shown_ = Checked(date);
    Start();
}

// Start registered this view for periodic updates, and the list must not keep a pointer to a
// destroyed view.
TMonthView::~TMonthView() { UnregisterUpdateView(this); }

void TMonthView::Store(TStream& stream) const {
    TView::Store(stream);
    stream.Write<std::uint16_t>(static_cast<std::uint16_t>(shown_.year));
    stream.Write<std::uint8_t>(static_cast<std::uint8_t>(shown_.month));
    stream.Write<std::uint8_t>(static_cast<std::uint8_t>(shown_.day));
}

void TMonthView::Start() {
    updateInterval = kUpdateTicks;
    RegisterUpdateView(this);
    sundayFirst_ = CalendarSundayFirst();
    today_ = Today();
    Refresh();
}

Palette TMonthView::GetPalette() const { return kViewPalette; }

void TMonthView::SelectDate(CalDate date) {
    shown_ = Checked(date);
    Refresh();
    DrawView();
}

void TMonthView::SelectToday() {
    // The clock is read again, as midnight may have passed since the window was opened.
    today_ = Today();
    SelectDate(today_);
}

void TMonthView::Refresh() {
    const app::CalendarSettings& settings = app::GetDeskSettings().calendar;
    RuleContext context{
        .year = shown_.year,
        .month = shown_.month,
        .day = shown_.day,
        .language = GetActiveLanguage(),
        .clockDayNames = app::GetInterfaceSettings().clock.daysOfWeek,
        .languageDayNames = GetString(Text::DaysOfWeek),
        .defaultInfo = settings.defaultInfo,
        .options = settings.optionFlags,
    };
    marks_ = ApplyHolidayRulesOfFile(app::GetIniFileName(), context);
    // The marks and texts belong to the newly shown date, so the info lines start again from the
    // first.
    infoScroll_ = 0;
}

int TMonthView::FirstGridWeekday() const { return sundayFirst_ ? 0 : 1; }

int TMonthView::CellOf(int day) const {
    // Adding a week keeps the remainder from going negative: a month that begins on Sunday (0) in
    // a grid from Monday (1) starts in column 0 - 1 + 7 = 6.
    const int firstColumn =
        (CalDayOfWeek(1, shown_.month, shown_.year) - FirstGridWeekday() + kDaysInWeek) % kDaysInWeek;
    // Day numbers are used rather than day - 1, so that 15 October 1582 takes the cell straight
    // after the 4th.
    return firstColumn +
           static_cast<int>(CalDayNumber(day, shown_.month, shown_.year) - CalDayNumber(1, shown_.month, shown_.year));
}

std::string TMonthView::DayNames() const {
    const std::string& own = app::GetInterfaceSettings().clock.daysOfWeek;
    // The user's own names count only with 14 or 21 characters, two or three for each day;
    // otherwise the language's names are used. Draw cuts the text into seven equal parts, the
    // first being Sunday.
    return own.size() == 2 * kDaysInWeek || own.size() == 3 * kDaysInWeek ? own : GetString(Text::DaysOfWeek);
}

void TMonthView::Draw() {
    const host::Flags<CalendarOption> options = app::GetDeskSettings().calendar.optionFlags;
    const auto classColour = [&](int dayClass) { return GetColor(kClassColour + dayClass - 1); };

    TDrawBuffer title(GetColor(kTitleColour));
    title.MoveStr(1, GetString(Text::January + (shown_.month - 1)), GetColor(kTitleColour));
    const std::string year = IntToStrFill(shown_.year, 4, '0');
    // Aligned at its end, so a year of five digits grows to the left and never reaches the arrows.
    title.MoveStr(kYearEnd - static_cast<int>(year.size()), year, GetColor(kTitleColour));
    title.MoveStr(kArrowsColumn, kArrows, GetColor(kArrowColour));
    WriteLine(kTitleRow, title);

    const std::string names = DayNames();
    const std::size_t nameWidth = names.size() / kDaysInWeek;
    TDrawBuffer header(GetColor(kTextColour));
    for (int column = 0; column < kDaysInWeek; ++column) {
        const int weekday = (column + FirstGridWeekday()) % kDaysInWeek;
        const int dayClass = marks_.weekdayClass[static_cast<std::size_t>(weekday)];
        // A blank before a two-letter name puts it above the two digits of the days.
        const std::string name =
            (nameWidth == 2 ? " " : "") + names.substr(static_cast<std::size_t>(weekday) * nameWidth, nameWidth);
        header.MoveStr(column * kCellWidth, name, dayClass ? classColour(dayClass) : GetColor(kTextColour));
    }
    WriteLine(kNamesRow, header);

    // All rows are composed before any is written, since the week and day text is later laid over
    // the last one.
    std::array<TDrawBuffer, kLastWeekRow - kFirstWeekRow + 1> weeks;
    weeks.fill(TDrawBuffer(GetColor(kTextColour)));
    for (int day = 1; day <= CalDaysInMonth(shown_.month, shown_.year); ++day) {
        if (!CalDayExists(day, shown_.month, shown_.year)) continue;
        const int cell = CellOf(day);
        const int weekday = CalDayOfWeek(day, shown_.month, shown_.year);
        const int byWeekday = marks_.weekdayClass[static_cast<std::size_t>(weekday)];
        const int byDay = marks_.dayClass[static_cast<std::size_t>(day - 1)];
        int dayClass = byDay != 0 ? byDay : byWeekday;
        // When both the day and its weekday have a class, the lower number wins: 3 and 1 give 1.
        // With DayClassWins set, the day's own 3 stays. Class 0 means none and never wins over
        // another.
        if (byDay != 0 && byWeekday != 0 && !options.Has(CalendarOption::DayClassWins))
            dayClass = std::min(byDay, byWeekday);
        const Attr colour = dayClass ? classColour(dayClass) : GetColor(kTextColour);
        const bool selected = day == shown_.day;
        std::string text;
        text += selected ? kMarkLeft : ' ';
        text += IntToStrFill(day, 2, ' ');
        text += selected ? kMarkRight : ' ';
        weeks[static_cast<std::size_t>(cell / kDaysInWeek)].MoveStr(cell % kDaysInWeek * kCellWidth, text, colour);
    }
    if (options.Has(CalendarOption::ShowWeekAndDay)) {
        // Week numbers counted from Sunday make sense only in a grid that starts on Sunday, so the
        // option alone is not enough.
        const bool sundayWeeks = sundayFirst_ && options.Has(CalendarOption::SundayBasedWeeks);
        const std::string text = '[' + IntToStr(CalWeekNumber(shown_.day, shown_.month, shown_.year, sundayWeeks)) +
                                 '/' + IntToStrFill(CalDayOfYear(shown_.day, shown_.month, shown_.year), 3, '0') + ']';
        // The last row holds days in its first two cells at most, columns 0 to 7, so column 20 is
        // free. A text such as [52/366] fills the row exactly to its end.
        weeks.back().MoveStr(kWeekColumn, text, GetColor(kTextColour));
    }
    for (std::size_t row = 0; row < weeks.size(); ++row) WriteLine(kFirstWeekRow + static_cast<int>(row), weeks[row]);

    const std::size_t count = marks_.info.size();
    for (int row = 0; row < kInfoRows; ++row) {
        TDrawBuffer line(GetColor(kInfoColour));
        // Up to three texts stand still, each on its own row. With more, the rows form a ring: of
        // five texts at scroll 4, the rows show texts 4, 0 and 1.
        if (count != 0 && (row < static_cast<int>(count) || count > kInfoRows)) {
            line.MoveStr(0,
                         marks_.info[(static_cast<std::size_t>(row) + static_cast<std::size_t>(infoScroll_)) % count],
                         GetColor(kInfoColour));
        }
        WriteLine(kFirstInfoRow + row, line);
    }
}

void TMonthView::PeriodicUpdate() {
    // Texts that all fit do not scroll, and returning here also keeps the remainder below from
    // dividing by 0 when there are none.
    if (marks_.info.size() <= kInfoRows) return;
    infoScroll_ = (infoScroll_ + 1) % static_cast<int>(marks_.info.size());
    DrawView();
}

bool TMonthView::HandleKey(Key key) {
    struct Move {
        Key key;
        CalDate (*step)(CalDate, int);
        int count;
    };
    static constexpr std::array kMoves{
        Move{Key::Right, CalStepDays, 1},      Move{Key::Left, CalStepDays, -1},
        Move{Key::Down, CalStepDays, 7},       Move{Key::Up, CalStepDays, -7},
        Move{Key::PgDn, CalStepMonths, 1},     Move{Key::CtrlRight, CalStepMonths, 1},
        Move{Key::PgUp, CalStepMonths, -1},    Move{Key::CtrlLeft, CalStepMonths, -1},
        Move{Key::CtrlPgDn, CalStepYears, 1},  Move{Key::AltRight, CalStepYears, 1},
        Move{Key::CtrlPgUp, CalStepYears, -1}, Move{Key::AltLeft, CalStepYears, -1},
        Move{Key::GrayPlus, CalStepDays, 1},   Move{Key::GrayMinus, CalStepDays, -1},
    };
    // A new key for a move needs only a line in the table, as the step functions share one
    // signature. The result tells HandleEvent whether the key was used.
    for (const Move& move : kMoves) {
        if (key == move.key) {
            SelectDate(move.step(shown_, move.count));
            return true;
        }
    }
    // Catches plus and minus by character, whichever key they come from.
    switch (host::CharOf(key)) {
        case '+': SelectDate(CalStepDays(shown_, 1)); return true;
        case '-': SelectDate(CalStepDays(shown_, -1)); return true;
        case ' ': SelectToday(); return true;
        default: break;
    }
    if (key == Key::Home) {
        SelectToday();
        return true;
    }
    return false;
}

void TMonthView::HandleMouse(const TEvent& event) {
    const TPoint where = MakeLocal(event.where);
    const bool right = event.buttons.Has(host::MouseButton::Right);
    if (where.y == kTitleRow) {
        if (where.x >= kBackFrom && where.x <= kBackTo) {
            // The right button moves by a year where the left moves by a month.
            SelectDate(right ? CalStepYears(shown_, -1) : CalStepMonths(shown_, -1));
        } else if (where.x >= kOnFrom && where.x <= kOnTo) {
            SelectDate(right ? CalStepYears(shown_, 1) : CalStepMonths(shown_, 1));
        } else if (where.x >= kTodayFrom && where.x <= kTodayTo) {
            SelectToday();
        }
        return;
    }
    // With the button held, the mouse may report places outside the view, so negative columns have
    // to be ruled out before the division.
    if (where.y < kFirstWeekRow || where.y > kLastWeekRow || where.x < 0 || where.x >= kWidth) return;
    const int cell = (where.y - kFirstWeekRow) * kDaysInWeek + where.x / kCellWidth;
    // The cell is compared with CellOf for each day instead of being turned back into a day, so a
    // click always agrees with the drawing, also in October 1582. Empty cells match no day and do
    // nothing.
    for (int day = 1; day <= CalDaysInMonth(shown_.month, shown_.year); ++day) {
        if (CalDayExists(day, shown_.month, shown_.year) && CellOf(day) == cell) {
            // Repeated events over the selected day would otherwise apply the rules and redraw
            // each time.
            if (day != shown_.day) SelectDate({shown_.year, shown_.month, day});
            return;
        }
    }
}

void TMonthView::HandleEvent(TEvent& event) {
    TView::HandleEvent(event);
    if (event.what == EventKind::MouseDown || event.what == EventKind::MouseAuto) {
        HandleMouse(event);
        ClearEvent(event);
    } else if (event.what == EventKind::KeyDown) {
        // Unused keys stay uncleared, so that others can still handle them, whereas mouse events
        // are cleared even when they hit nothing.
        if (HandleKey(event.keyCode)) ClearEvent(event);
    } else if (event.IsBroadcast(Cmd::CalendarRefresh)) {
        Refresh();
        DrawView();
    }
}

TCalendarWindow::TCalendarWindow() : TWindow(kWindowBounds, GetString(Text::CalendarTitle), Numbering::None) {
    flags = {WindowFlag::Move, WindowFlag::Close};
    palette = WindowPalette::Gray;
    helpCtx = Help::Calendar;
    MoveTo(kWindowPlace.x, kWindowPlace.y);
    TRect interior = GetExtent();
    interior.Grow(-1, -1);
    view_ = Insert(std::make_unique<TMonthView>(interior));
    view_->Select();
    openCalendar = this;
}

TCalendarWindow::TCalendarWindow(TStream& stream) : TWindow(stream) {
    // The base class has loaded the subviews from the stream; only the pointer to the month view
    // has to be found again.
    view_ = Find<TMonthView>();
    openCalendar = this;
}

TCalendarWindow::~TCalendarWindow() {
    // Another calendar window may have taken over the pointer since, and its entry must stay.
    if (openCalendar == this) openCalendar = nullptr;
}

Palette TCalendarWindow::GetPalette() const { return kWindowPalette; }

void TCalendarWindow::HandleEvent(TEvent& event) {
    if (event.IsKey(Key::Esc) || event.IsKey(Key::Enter)) {
        // The event is cleared first and the function left at once, because nothing here may touch
        // the window after Close.
        ClearEvent(event);
        return Close();
    }
    if (event.IsCommand(Cmd::GetWindowTitle)) return event.Answer(GetString(Text::CalendarTitle));
    TWindow::HandleEvent(event);
}

void OpenCalendar() {
    if (openCalendar) return openCalendar->Select();
    // The constructor records the new window in openCalendar, so the next call selects it.
    Application()->InsertWindow(std::make_unique<TCalendarWindow>());
}

// Has to run before a stream with these types is stored or loaded.
void RegisterCalendar() {
    RegisterType<TMonthView>(kMonthViewType);
    RegisterType<TCalendarWindow>(kCalendarWindowType);
}

}  // namespace desk
