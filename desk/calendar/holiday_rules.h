#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "app/settings/desk_settings.h"

namespace desk {

inline constexpr int kDayClasses = 4;

// What the rules of QV.INI's [Calendar] section say about the month shown and its selected day.
struct DayMarks {
    std::array<std::uint8_t, 7> weekdayClass{};  // 0 is Sunday; 0 is no class, else 1 to 4
    std::array<std::uint8_t, 31> dayClass{};
    std::vector<std::string> info;  // about the selected day
};

struct RuleContext {
    int year = 1;
    int month = 1;
    int day = 1;                // the selected day
    std::string language;       // the active language
    std::string clockDayNames;  // [Clock] DaysOfWeek
    std::string languageDayNames;
    std::string defaultInfo;
    host::Flags<app::CalendarOption> options;
};

// Applies the rule lines of the [Calendar] section among the lines of an INI file.
DayMarks ApplyHolidayRules(std::span<const std::string> iniLines, const RuleContext& context);

// The same for QV.INI itself; a file that cannot be read has no rules.
DayMarks ApplyHolidayRulesOfFile(const std::string& iniFile, const RuleContext& context);

}  // namespace desk
