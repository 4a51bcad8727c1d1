#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "host/flags.h"

namespace app {

// The flags word of the system setup.
enum class SystemFlag : std::uint16_t {
    InternalEditor = 0x001,  // the edit key opens the built-in editor, and the alternative key an outside one
    InternalViewer = 0x002,
    OutsideClipboard = 0x004,
    ShowHidden = 0x008,
    LoaderOption = 0x010,  // handed to the loader with every command
    SafeDiskAccess = 0x040,
    ClearCdReadOnly = 0x080,
    SharedCopyBuffer = 0x100,
    FlushDisks = 0x200,  // after copying and erasing
};

enum class StartupOption : std::uint16_t {
    UserMenu = 0x01,
    RestoreScreenMode = 0x02,
    ClearHistories = 0x04,
    ProgramPalette = 0x20,
};

enum class ShutdownOption : std::uint16_t {
    IdleExit = 0x01,  // the idle program runs, or the program ends, after an hour without input
    SaveDesktop = 0x02,
    Blinking = 0x04,
    KeepActiveDirectory = 0x08,  // the desktop file holds the active panel's directory too
    RestorePalette = 0x10,
};

// The ways of giving time to other programs.
enum class TimeSliceOption : std::uint16_t { DosIdle = 0x01, AdaptiveIdle = 0x02, Host = 0x04, DesqView = 0x08 };

enum class MultitaskOption : std::uint16_t {
    FirstMethodOnly = 0x01,
    // The idle work goes on during these jobs.
    IdleWhileLoading = 0x02,
    IdleWhileCopying = 0x04,
    IdleWhileReadingArchive = 0x08,
    IdleWhileSearching = 0x10,
};

// The settings of the shell as a whole.
struct SystemSettings {
    host::Flags<SystemFlag> flags{SystemFlag::InternalEditor,   SystemFlag::InternalViewer,
                                  SystemFlag::OutsideClipboard, SystemFlag::SafeDiskAccess,
                                  SystemFlag::ClearCdReadOnly,  SystemFlag::SharedCopyBuffer};
    std::array<int, 2> userScreenModes{147, 265};  // 0 stands for the mode in use
    std::string tempDirectory;                     // as configured; it may name a variable, as in %TMPDIR%

    // Fields of the stored record that nothing reads.
    std::uint16_t reservedWord = 0;
    std::string reservedText;

    host::Flags<StartupOption> startup = StartupOption::ProgramPalette;
    host::Flags<ShutdownOption> shutdown = ShutdownOption::RestorePalette;
    host::Flags<TimeSliceOption> timeSlices{TimeSliceOption::DosIdle, TimeSliceOption::AdaptiveIdle,
                                            TimeSliceOption::Host};
    host::Flags<MultitaskOption> multitask = MultitaskOption::FirstMethodOnly;
    int idleNumber = 100;

    bool oldResourcesChecked = false;  // the offer to erase older versions' resource files has been made

    // From QV.INI.
    bool autoSave = true;
    bool saveClipboardOnExit = true;
    bool handleChDirCommand = true;
    bool doVesaTest = false;          // the video menu offers the 132-column modes too
    std::uint8_t storeVideoMode = 0;  // which of the two user modes the video menu sets; 0 for neither
};

SystemSettings& GetSystemSettings();

}  // namespace app
