#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

namespace app {

// What tells whether QV.INI has changed: its packed time and its size.
struct IniStamp {
    std::uint32_t time = 0;
    std::uint32_t size = 0;

    bool operator==(const IniStamp&) const = default;
};

struct IniReport {
    std::string_view section;
    std::string_view key;
    std::size_t excess;  // the characters too many; 0 for an invalid value
};

// What the two settings files leave behind, besides the settings.
struct ConfigState {
    int version = 0;
    bool changed = false;
    std::vector<std::uint8_t> stored;         // the records that the file holds, as last loaded or saved
    IniStamp iniStamp;                        // of the QV.INI that the settings came from; zero for none
    std::vector<std::uint8_t> settingsBlock;  // the configuration file's copy of those settings, until it is used
    std::vector<IniReport> iniReports;
    bool iniUnreadable = false;  // QV.INI is there, but could not be read
};

ConfigState& GetConfigState();

}  // namespace app
