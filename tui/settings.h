#pragma once

#include <cstdint>
#include <string>

#include "host/flags.h"

namespace tui {

enum class InterfaceOption : std::uint16_t {
    Clock = 0x0001,
    HideMenuBar = 0x0002,
    HideStatusLine = 0x0004,
    EscShowsUserScreen = 0x0008,
    HideCommandLine = 0x0010,
    AutoHideCommandLine = 0x0020,
    BlockInsertCursor = 0x0040,
    KeepEditorPosition = 0x0080,
    KeepViewerPosition = 0x0100,
    EditHistory = 0x0200,
    ViewHistory = 0x0400,
    DirHistory = 0x0800,
    PlainDriveMenu = 0x1000,
    PanelScrollBars = 0x2000,
};

enum class MouseOption : std::uint16_t {
    SwapButtons = 0x01,
    DriverPointer = 0x02,  // the terminal's own pointer alone; without it the cell under the pointer is inverted too
};

// The settings that the user interface reads. The application binds them to QV.INI and the configuration file.
struct TUiSettings {
    host::Flags<InterfaceOption> interfaceOptions{InterfaceOption::Clock,
                                                  InterfaceOption::AutoHideCommandLine,
                                                  InterfaceOption::EditHistory,
                                                  InterfaceOption::KeepEditorPosition,
                                                  InterfaceOption::KeepViewerPosition,
                                                  InterfaceOption::ViewHistory,
                                                  InterfaceOption::DirHistory,
                                                  InterfaceOption::PanelScrollBars};
    bool panelScrollBarsShown = true;

    host::Flags<MouseOption> mouseOptions = MouseOption::DriverPointer;
    // The terminal moves the pointer, so the speeds are only kept.
    std::uint8_t mouseSpeedX = 11;
    std::uint8_t mouseSpeedY = 11;

    std::uint8_t systemMenuChar = 4;
    std::string horizScrollBarChars = "\x11\x10\xB1\xFE\xB2";
    std::string vertScrollBarChars = "\x1E\x1F\xB1\xFE\xB2";
    std::string historyButtonChars = "\xDE\x19\xDD";
    bool historyErrorBeep = true;
    bool poorFrames = false;
    bool altGrAsAlt = true;
    bool enableGame = true;

    bool Has(InterfaceOption option) const { return interfaceOptions.Has(option); }
};

inline TUiSettings& UiSettings() {
    static TUiSettings settings;
    return settings;
}

}  // namespace tui
