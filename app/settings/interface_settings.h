#pragma once

#include <cstdint>
#include <string>

#include "host/flags.h"

namespace app {

enum class InterfaceOption : std::uint16_t {
    Clock = 0x0001,
    HideMenuBar = 0x0002,
    HideStatusLine = 0x0004,
    EscShowsUserScreen = 0x0008,
    HideCommandLine = 0x0010,
    AutoHideCommandLine = 0x0020,  // while a window that has no use for it is active
    BlockInsertCursor = 0x0040,
    KeepEditorPosition = 0x0080,
    KeepViewerPosition = 0x0100,
    EditHistory = 0x0200,
    ViewHistory = 0x0400,
    DirHistory = 0x0800,
    PlainDriveMenu = 0x1000,
    PanelScrollBars = 0x2000,
};

enum class KeyCodeDisplay : std::uint8_t { InPanel = 0x01, ScanCode = 0x02 };

// From QV.INI.
struct ClockSettings {
    bool autoDisableSecondsWnt = true;
    bool showSeconds = true;
    bool blinkSeparator = true;
    bool showCentury = true;
    bool showDayOfWeek = true;
    std::string daysOfWeek = "(use language default)";  // 14 or 21 characters name the days, Sunday first
    bool rightAlignClock = false;
};

// The settings of what surrounds the windows.
struct InterfaceSettings {
    host::Flags<InterfaceOption> options{InterfaceOption::Clock,
                                         InterfaceOption::AutoHideCommandLine,
                                         InterfaceOption::KeepEditorPosition,
                                         InterfaceOption::KeepViewerPosition,
                                         InterfaceOption::EditHistory,
                                         InterfaceOption::ViewHistory,
                                         InterfaceOption::DirHistory,
                                         InterfaceOption::PanelScrollBars};

    // From QV.INI.
    ClockSettings clock;
    bool winManagerSelectNext = true;
    bool winManagerPosToEdit = true;
    bool preserveMenuPositions = false;
    bool showLanguageMenu = false;
    host::Flags<KeyCodeDisplay> showKeyCode;
};

InterfaceSettings& GetInterfaceSettings();

}  // namespace app
