#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "host/flags.h"

namespace app {

// A built-in saver's name begins with this mark and a blank; its next letter tells its kind. Any other name is a
// file of the SSAVERS directory.
inline constexpr char kBuiltInSaverMark = '\xF9';
inline constexpr std::array<std::string_view, 4> kBuiltInSavers{"\xF9 Star flight", "\xF9 Flash-light", "\xF9 Clock",
                                                                "\xF9 Blackness"};

enum class SaverOption : std::uint8_t { ScreenCorners = 0x01 };

struct SaverSettings {
    std::vector<std::string> chosen{std::string(kBuiltInSavers.front())};
    int delayMinutes = 10;  // 0 means never
    bool enabled = false;
    host::Flags<SaverOption> options;

    bool StartsWhenIdle() const { return enabled && delayMinutes > 0; }
};

SaverSettings& GetSaverSettings();

}  // namespace app
