#pragma once

#include <string_view>

#include "core/time/dates.h"

namespace fileops {

// A date as the country settings write it, and after a blank perhaps a time: "31-12-98 23:59", "1-2-2005 6:30p".
// 0 for what is no date. A year outside 1980 to 2107 gives the nearest moment that fits.
core::PackedTime ParseDateTime(std::string_view text);

}  // namespace fileops
