/*
 * Turns the rule lines of an INI section into day classes and information lines for one month and
 * its selected day. ApplyHolidayRules cuts a line into date part, class and text and hands them to
 * one RuleReader, which tries the date, Easter and weekday forms in that order. An attempt works
 * on its own copy of the words, so one that fails leaves nothing half read for the next. Results
 * gather in a DayMarks that the reader fills by reference; classes merge by rank, while texts are
 * added in the order of the rules.
 */
#include "desk/calendar/holiday_rules.h"

#include <algorithm>
#include <optional>
#include <string_view>

#include "core/files/text_reader.h"
#include "core/text/letter_case.h"
#include "core/text/strings.h"
#include "desk/calendar/calendar_dates.h"

namespace desk {

using namespace core;
using app::CalendarOption;

namespace {

constexpr std::string_view kSection = "CALENDAR";
constexpr std::string_view kWesternEaster = "ROMAN";
constexpr std::string_view kOrthodoxEaster = "ORTHODOX";
// A list holds seven names of equal width, Sunday first: 14 letters make names of two, 21 make
// names of three.
constexpr std::array<std::string_view, 2> kBuiltInDayNames{"SUMOTUWETHFRSA", "SUNMONTUEWEDTHUFRISAT"};
constexpr std::array<std::string_view, 12> kMonthNames{"JAN", "FEB", "MAR", "APR", "MAY", "JUN",
                                                       "JUL", "AUG", "SEP", "OCT", "NOV", "DEC"};
// A longer word is dropped on its own; the rest of the rule is read as if it were not there.
constexpr std::size_t kLongestWord = 19;
constexpr int kDaysInWeek = 7;

// The defaults span the whole calendar, so a rule that names no years holds in all of them.
struct YearRange {
    int first = kCalFirstYear;
    int last = kCalLastYear;

    bool Contains(int year) const { return year >= first && year <= last; }
};

std::string Upper(std::string_view text) {
    std::string result(text);
    UpStr(result);
    return result;
}

// Takes digits only, with a sign where allowed: "-2" gives -2, while "2ND" and a lone "-" give
// nothing. The limit of six digits keeps the value from overflowing an int.
std::optional<int> Number(std::string_view word, bool allowSign) {
    if (word.empty()) return std::nullopt;
    bool negative = false;
    if (allowSign && (word.front() == '-' || word.front() == '+')) {
        negative = word.front() == '-';
        word.remove_prefix(1);
    }
    if (word.empty() || word.size() > 6) return std::nullopt;
    int value = 0;
    for (const char c : word) {
        if (c < '0' || c > '9') return std::nullopt;
        value = value * 10 + (c - '0');
    }
    return negative ? -value : value;
}

// Number reads "2" and "+2" alike, so WeekdayRule asks here whether a number was written as an
// offset.
bool HasSign(std::string_view word) { return !word.empty() && (word.front() == '-' || word.front() == '+'); }

// Reads the words of a rule's date part from the front, one form at a time.
class RuleWords {
public:
    explicit RuleWords(std::vector<std::string> words) : words_(std::move(words)) {}

    bool Done() const { return next_ >= words_.size(); }
    // Past the end this gives an empty word, which Number, Month, Years and Weekday all refuse, so
    // optional parts can be tried without asking Done first.
    std::string_view Peek() const { return Done() ? std::string_view{} : std::string_view(words_[next_]); }
    void Take() { ++next_; }
    std::size_t Left() const { return words_.size() - next_; }

private:
    std::vector<std::string> words_;
    std::size_t next_ = 0;
};

class RuleReader {
public:
    RuleReader(const RuleContext& context, DayMarks& marks) : context_(context), marks_(marks) { CollectDayNames(); }

    void Apply(std::string_view datePart, int dayClass, std::string_view text) {
        // MarkDay and MarkWeekday read these two for the rule in hand. The text is a view of the
        // caller's string and must not be used after this call.
        class_ = dayClass;
        text_ = text;
        std::vector<std::string> words;
        for (std::size_t start = 0; start < datePart.size();) {
            const std::size_t end = std::min(datePart.find(' ', start), datePart.size());
            if (end > start && end - start <= kLongestWord) words.emplace_back(datePart.substr(start, end - start));
            start = end + 1;
        }
        if (words.empty()) return;
        // "2 MON" begins like a date, but LanguageFits refuses a weekday name as the last word, so
        // the rule falls through to WeekdayRule.
        if (DateRule(RuleWords(words))) return;
        if (EasterRule(RuleWords(words), kWesternEaster, WesternEasterDay(context_.year))) return;
        if (EasterRule(RuleWords(words), kOrthodoxEaster, OrthodoxEasterDay(context_.year))) return;
        WeekdayRule(RuleWords(words));
    }

    // Each piece between commas is a line.
    void AddInfo(std::string_view text) {
        // Running up to and including the size keeps the piece after a last comma: "a,b," gives
        // "a", "b" and an empty line. An empty text gives one empty line.
        for (std::size_t start = 0; start <= text.size();) {
            const std::size_t end = std::min(text.find(',', start), text.size());
            marks_.info.emplace_back(text.substr(start, end - start));
            start = end + 1;
        }
    }

private:
    void CollectDayNames() {
        // A list of another length cannot be cut into seven names of two or three letters and is
        // ignored. Weekday searches in the order of adding, so the clock's names come before the
        // language's and the built-in ones.
        const auto add = [&](std::string_view names) {
            if (names.size() == 2 * kDaysInWeek || names.size() == 3 * kDaysInWeek) {
                dayNames_.push_back(Upper(names));
            }
        };
        if (!context_.options.Has(CalendarOption::IgnoreClockDayNames)) add(context_.clockDayNames);
        if (!context_.options.Has(CalendarOption::IgnoreLanguageDayNames)) add(context_.languageDayNames);
        for (const std::string_view names : kBuiltInDayNames) add(names);
    }

    std::optional<int> Weekday(std::string_view word) const {
        for (const std::string& names : dayNames_) {
            const std::size_t width = names.size() / kDaysInWeek;
            if (word.size() != width) continue;
            for (int day = 0; day < kDaysInWeek; ++day) {
                // In a list of two-letter names, "TU" is found at offset 4, which is day 2.
                if (names.compare(static_cast<std::size_t>(day) * width, width, word) == 0) return day;
            }
        }
        return std::nullopt;
    }

    // Zero stands for all months. A number above 12 is no month, so in "1 1995" the second word is
    // left for Years.
    static std::optional<int> Month(std::string_view word) {
        if (word == "*") return 0;
        for (std::size_t i = 0; i < kMonthNames.size(); ++i) {
            if (word == kMonthNames[i]) return static_cast<int>(i) + 1;
        }
        const auto number = Number(word, false);
        if (number && *number >= 1 && *number <= 12) return *number;
        return std::nullopt;
    }

    // "*-1990" runs from the first calendar year, "1990-*" runs to the last, and "1990" is that
    // year alone. No value means the word stays unread for the next part.
    static std::optional<YearRange> Years(std::string_view word) {
        if (word == "*") return YearRange{};
        if (word.starts_with("*-")) {
            const auto last = Number(word.substr(2), false);
            if (last) return YearRange{kCalFirstYear, *last};
        } else if (word.ends_with("-*")) {
            const auto first = Number(word.substr(0, word.size() - 2), false);
            if (first) return YearRange{*first, kCalLastYear};
        } else if (const auto year = Number(word, false); year && *year >= kCalFirstYear) {
            return YearRange{*year, *year};
        }
        return std::nullopt;
    }

    // The optional language word that may end every rule; true when the rule applies to the active language.
    bool LanguageFits(RuleWords& words) const {
        if (words.Done()) return true;
        if (words.Left() > 1 || Weekday(words.Peek())) return false;
        // A word for another language is still taken, so the caller sees a complete rule that
        // merely does not apply.
        const bool active = words.Peek() == Upper(context_.language);
        words.Take();
        return active;
    }

    // The month and years that may follow a day; true when they name the month shown.
    bool MonthAndYearsFit(RuleWords& words) const {
        // Without a month the rule holds in whichever month is shown: "13" marks the 13th of them
        // all.
        int month = context_.month;
        if (const auto named = Month(words.Peek())) {
            month = *named;
            words.Take();
        }
        YearRange years;
        if (const auto range = Years(words.Peek())) {
            years = *range;
            words.Take();
        }
        return (month == 0 || month == context_.month) && years.Contains(context_.year);
    }

    bool DateRule(RuleWords words) {
        std::optional<int> day;
        if (words.Peek() == "*") {
            // Zero stands for all days of the month; a written day must be from 1 to 31.
            day = 0;
        } else {
            day = Number(words.Peek(), false);
            if (!day || *day < 1 || *day > 31) return false;
        }
        words.Take();
        // This must run before LanguageFits, since it takes the month and years that stand in
        // front of the language word.
        const bool shown = MonthAndYearsFit(words);
        if (!LanguageFits(words) || !words.Done() || !shown) return false;
        if (*day == 0) {
            for (int each = 1; each <= CalDaysInMonth(context_.month, context_.year); ++each) MarkDay(each);
        } else {
            MarkDay(*day);
        }
        return true;
    }

    bool EasterRule(RuleWords words, std::string_view keyword, int easter) {
        if (words.Peek() != keyword) return false;
        words.Take();
        int offset = 0;
        // The sign is optional here: with Easter on day 100 of the year, "ROMAN -2" gives day 98
        // and "ROMAN 1" gives day 101.
        if (const auto number = Number(words.Peek(), true); number && *number != 0) {
            offset = *number;
            words.Take();
        }
        const bool active = LanguageFits(words);
        if (!words.Done()) return false;
        // Where the computus does not reach there is no Easter to mark.
        if (active && easter != 0) {
            const CalDate date = CalDateOfDayOfYear(easter + offset, context_.year);
            // A large offset can leave the month or even the year, and then nothing is marked.
            if (date.year == context_.year && date.month == context_.month) MarkDay(date.day);
        }
        return true;
    }

    bool WeekdayRule(RuleWords words) {
        int nth = 0;
        // Day names may come from the settings, so a word that is both a number and a known name
        // counts as the weekday.
        if (const auto number = Number(words.Peek(), true); number && !Weekday(words.Peek())) {
            if (*number == 0) return false;
            nth = *number;
            words.Take();
        }
        const auto weekday = Weekday(words.Peek());
        if (!weekday) return false;
        words.Take();
        std::optional<int> from;
        // A number from 1 to 31 right after the weekday is the day to count from, not a month: "2
        // MON 5 6" is the second Monday from 5 June on.
        if (const auto day = Number(words.Peek(), false); day && *day >= 1 && *day <= 31) {
            from = *day;
            words.Take();
        }
        const bool shown = MonthAndYearsFit(words);
        int offset = 0;
        if (const auto number = Number(words.Peek(), true); number && HasSign(words.Peek()) && *number != 0) {
            offset = *number;
            words.Take();
        }
        if (!LanguageFits(words) || !words.Done() || !shown) return false;

        if (nth == 0) {
            // Without a count the whole weekday column is marked. The double remainder keeps the
            // result from 0 to 6: Sunday with offset -1 gives 6, Saturday.
            MarkWeekday(((*weekday + offset) % kDaysInWeek + kDaysInWeek) % kDaysInWeek);
            return true;
        }
        const int year = context_.year;
        const int month = context_.month;
        const int last = CalDaysInMonth(month, year);
        // Day numbers step over the days that the reform left out.
        std::int32_t start = CalDayNumber(std::min(from.value_or(nth > 0 ? 1 : last), last), month, year);
        // The shift by 5 turns the running day number into a weekday with Sunday as 0.
        const int startWeekday = static_cast<int>((start + 5) % kDaysInWeek);
        if (nth > 0) {
            // For "2 SUN" in a month that begins on a Wednesday, this adds (0 - 3 + 7) % 7 = 4
            // days and one week, which leads from the 1st to the 12th.
            start += (*weekday - startWeekday + kDaysInWeek) % kDaysInWeek + (nth - 1) * kDaysInWeek;
        } else {
            // The same backwards: for "-1 MON" with the 31st a Friday it goes back (5 - 1 + 7) % 7
            // = 4 days, to the 27th.
            start -= (startWeekday - *weekday + kDaysInWeek) % kDaysInWeek + (-nth - 1) * kDaysInWeek;
        }
        const std::int32_t target = start + offset;
        const std::int32_t first = CalDayNumber(1, month, year);
        // A fifth Monday may not exist, and an offset may lead out of the month. The rule was
        // understood all the same, hence true.
        if (target < first || target > CalDayNumber(last, month, year)) return true;
        const CalDate date = CalDateOfDayOfYear(CalDayOfYear(1, month, year) + static_cast<int>(target - first), year);
        MarkDay(date.day);
        return true;
    }

    // The lowest class above 0 wins whatever the order of the rules: 3, then 1, then 2 leaves 1.
    // Class 0 changes no mark, but the rule's text is still added.
    static void Keep(std::uint8_t& held, int dayClass) {
        if (dayClass != 0 && (held == 0 || dayClass < held)) held = static_cast<std::uint8_t>(dayClass);
    }

    void MarkDay(int day) {
        // Turns away days such as the 31st of a short month before they are marked.
        if (!CalDayExists(day, context_.month, context_.year)) return;
        Keep(marks_.dayClass[static_cast<std::size_t>(day - 1)], class_);
        if (day == context_.day) AddInfo(text_);
    }

    void MarkWeekday(int weekday) {
        Keep(marks_.weekdayClass[static_cast<std::size_t>(weekday)], class_);
        if (CalDayOfWeek(context_.day, context_.month, context_.year) == weekday) AddInfo(text_);
    }

    const RuleContext& context_;
    DayMarks& marks_;
    std::vector<std::string> dayNames_;
    int class_ = 0;
    std::string_view text_;
};

}  // namespace

DayMarks ApplyHolidayRules(std::span<const std::string> iniLines, const RuleContext& context) {
    DayMarks marks;
    RuleReader reader(context, marks);
    bool inside = false;
    for (const std::string& raw : iniLines) {
        std::string line = raw;
        TrimLeft(line);
        TrimRight(line);
        if (line.empty() || line.front() == ';') continue;
        if (line.front() == '[' && line.back() == ']') {
            // Only the first matching section counts; the next header ends the reading.
            if (inside) break;
            inside = Upper(std::string_view(line).substr(1, line.size() - 2)) == kSection;
            continue;
        }
        const std::size_t equals = line.find('=');
        if (!inside || equals == std::string::npos) continue;

        std::string text = line.substr(equals + 1);
        TrimLeft(text);
        int dayClass = 0;
        // "2,New Year" gives class 2 and the text "New Year". A leading digit outside 1 to 4 stays
        // part of the text.
        if (text.size() >= 2 && text[0] >= '1' && text[0] <= '0' + kDayClasses && text[1] == ',') {
            dayClass = text[0] - '0';
            text.erase(0, 2);
        }
        std::string datePart = Upper(std::string_view(line).substr(0, equals));
        for (char& c : datePart) {
            // Apply splits at blanks only, so a tab would otherwise join two words into one.
            if (c == '\t') c = ' ';
        }
        reader.Apply(datePart, dayClass, text);
    }
    // The default stands in only when no rule has said anything about the selected day.
    if (marks.info.empty() && !context.defaultInfo.empty()) reader.AddInfo(context.defaultInfo);
    return marks;
}

DayMarks ApplyHolidayRulesOfFile(const std::string& iniFile, const RuleContext& context) {
    std::vector<std::string> lines;
    if (auto reader = TTextReader::Open(iniFile)) {
        for (std::string line; reader->ReadLn(line);) lines.push_back(line);
    }
    return ApplyHolidayRules(lines, context);
}

}  // namespace desk
