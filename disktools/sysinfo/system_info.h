#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/system/system_info.h"

// The system information window: the processor, the drives, the memory, the ports and the system, each gathered
// when the window opens.

namespace disktools {

// The drive type that the BIOS reports for a diskette drive; the names hold the inch size, a double quote and the
// capacity, as 3.5" 1.44M.
std::string DisketteTypeName(int biosType);
// The mapped diskette drives, or "none".
std::string FloppyTypesText();
// The size in megabytes of each of the machine's first four disks.
std::vector<std::string> HardDiskTexts();

// What the operating-system line is made of: the answers of the services that tell the systems apart.
struct OsAnswers {
    std::optional<std::string> dosEmu;  // "1.4.0"
    host::Flags<core::OsFlag> osFlags;
    core::DosVersion dosVersion;
    std::uint8_t oemNumber = 0xFE;
    std::uint16_t trueVersion = 0;     // BX of the true-version call
    std::uint8_t revision = 0;         // DL of it
    std::uint16_t windowsVersion = 0;  // AX of the multiplex call, AL major
    std::string hostSystem;            // the host's own name; it stands where DOS would be named
};

std::string DosKindText(std::uint8_t oemNumber);
std::string Os2RevisionText(std::uint16_t trueVersion, std::uint8_t revision);
std::string WindowsVersionText(std::uint16_t version);
std::string OperatingSystemText(const OsAnswers& answers);

// The serial ports, the printers and the diskettes from the equipment word.
int SerialPortCount(std::uint16_t equipment);
// Three printers count only as far as the BIOS data area holds their addresses.
int PrinterCount(std::uint16_t equipment, const std::uint16_t (&printerPorts)[3]);
int DisketteCount(std::uint16_t equipment);

void ShowSystemInfo();

}  // namespace disktools
