#pragma once

#include <cstdint>
#include <string_view>

namespace host {

// "1.0.0"
std::string_view ProductVersion();

// When the executable was written, in Unix seconds. A date compiled in would make no two builds alike.
std::int64_t BuildTime();

}  // namespace host
