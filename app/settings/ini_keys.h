#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <variant>

namespace app {

// A key of QV.INI and the setting that it stands for.
struct IniKey {
    // A byte may be an enumeration, a set of flags or a character.
    using Variable = std::variant<bool*, std::uint8_t*, std::int32_t*, std::string*>;

    std::string_view section;
    std::string_view key;
    std::size_t offset;  // in the settings block
    Variable variable;
    std::size_t capacity = 0;  // of a text
};

// The size of the configuration file's copy of all these settings.
inline constexpr std::size_t kSettingsBlockSize = 1712;

// In the order of reading, writing and reporting.
std::span<const IniKey> IniKeys();

}  // namespace app
