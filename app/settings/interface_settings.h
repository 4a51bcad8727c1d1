#pragma once

#include <cstdint>
#include <string>

#include "host/flags.h"

namespace app {

enum class KeyCodeDisplay : std::uint8_t { InPanel = 0x01, ScanCode = 0x02 };

struct ClockSettings {
    bool autoDisableSecondsWnt = true;
    bool showSeconds = true;
    bool blinkSeparator = true;
    bool showCentury = true;
    bool showDayOfWeek = true;
    std::string daysOfWeek = "(use language default)";  // 14 or 21 characters name the days, Sunday first
    bool rightAlignClock = false;
};

// The QV.INI settings of what surrounds the windows. The interface options are in "tui/settings.h".
struct InterfaceSettings {
    ClockSettings clock;
    bool winManagerSelectNext = true;
    bool winManagerPosToEdit = true;
    bool preserveMenuPositions = false;
    bool showLanguageMenu = false;
    host::Flags<KeyCodeDisplay> showKeyCode;
};

InterfaceSettings& GetInterfaceSettings();

}  // namespace app
