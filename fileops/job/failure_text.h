#pragma once

#include <string>
#include <string_view>

#include "host/dos_error.h"

namespace fileops {

// A sentence that tells the user why an operation on a file failed; empty for `None`.
std::string ReasonText(host::DosError error);

// An error box with the message, which may hold any name, and the reason centred below it.
void ShowFailure(std::string_view message, std::string_view reason = {});

// A name or path, shortened to what a message or a progress box has room for.
std::string ShownName(std::string_view name);

// In a message, this begins a centred line.
inline constexpr std::string_view kCentred = "\x03";
inline constexpr std::string_view kNextLine = "\r\x03";

}  // namespace fileops
