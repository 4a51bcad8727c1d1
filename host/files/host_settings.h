#pragma once

#include <map>
#include <string>
#include <string_view>

#include "host/files/drives.h"

namespace host {

// What QVHOST.INI says. The values are host paths.
struct HostSettings {
    std::map<char, std::string> drives;                     // by upper-case letter
    std::map<std::string, std::string, std::less<>> ports;  // by upper-case name: "COM1", "LPT1"
};

// C: is the root and H: the home directory, unless the text maps them elsewhere or to nothing.
HostSettings ParseHostSettings(std::string_view text, std::string_view homeDirectory);

// Reads QVHOST.INI in a host directory, first writing the commented default when there is none. A file that cannot be
// read is an error: the defaults might open more of the machine than it allows.
Result<HostSettings> LoadHostSettings(std::string_view startDirectory);

// Mounts the drives afresh and enters the directory that the process is in, on C: if that holds it.
void MountDrives(const HostSettings& settings, Drives& drives = TheDrives());

// The settings that the program started with; the ports are looked up here.
HostSettings& TheHostSettings();

// What the program does at its start: loads `TheHostSettings` from a host directory and mounts `TheDrives`.
Status StartFileSystem(std::string_view startDirectory);

}  // namespace host
