#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace core {

// What follows a switch such as "/P" in the first argument that begins with it, in either case. Failing that, the same
// for "-P". None when the switch was not given.
std::optional<std::string> FindParam(std::span<const std::string> arguments, std::string_view name);

// An environment value without its blanks and tabs.
std::string GetEnvCompact(std::string_view name);

}  // namespace core
