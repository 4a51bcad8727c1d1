#pragma once

#include <string_view>

#include "host/result.h"

// The files that the program keeps for itself in the start directory: its settings, desktop, histories and clipboard.

namespace app {

// Replaces the file's contents whole, or leaves the old ones. A full disk is told to the user, once there is a screen
// to tell it on; any other failure is the caller's to tell or to pass over.
host::Status SaveOwnFile(std::string_view path, std::string_view contents);
// The same for a file saved some other way.
void TellIfDiskFull(std::string_view path, const host::Status& saved);
// Tells what a save found before there was a screen.
void ReportHeldSaveFailures();

}  // namespace app
