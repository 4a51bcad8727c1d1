#pragma once

#include <string>

#include "host/clock.h"

// Dates and times as the country settings write them.

namespace core {

// "14:07:09", or "02:07:09pm".
std::string TimeToStr(int hour, int minute, int second);

// The fixed field of a file list: " 5-03-99 14:07", or " 5-03-99  2:07p". The century adds two characters.
std::string FormatDateTimeEx(const host::CalendarTime& time, bool century);
inline std::string FormatDateTime(const host::CalendarTime& time) { return FormatDateTimeEx(time, false); }
// The date alone: the first 8 or 10 characters of that field.
std::string FormatDate(const host::CalendarTime& time, bool century);

// Today's date with its century, and the time now.
std::string CurrentDateStr();
std::string CurrentTimeStr();

}  // namespace core
