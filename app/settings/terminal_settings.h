#pragma once

#include <cstdint>

#include "host/flags.h"

namespace app {

enum class Emulation : std::uint16_t { Tty, Avatar, Ansi, Vt52, Vt100 };

enum class TermFlag : std::uint16_t {
    NewLineMode = 0x01,
    Reserved = 0x02,  // set by default and read by nothing
    LocalEcho = 0x04,
    AutoDownload = 0x08,
    InsertMode = 0x10,
    AbortOnLostCarrier = 0x20,
    ConnectAlarm = 0x40,
    CaptureRaw = 0x80,
};

// The settings of the serial terminal.
struct TerminalSettings {
    Emulation emulation = Emulation::Avatar;
    host::Flags<TermFlag> termFlags{TermFlag::Reserved, TermFlag::AutoDownload};
};

TerminalSettings& GetTerminalSettings();

}  // namespace app
