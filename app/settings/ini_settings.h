#pragma once

#include <string>
#include <string_view>

// QV.INI, the settings that users edit by hand.

namespace app {

std::string GetIniFileName();

// The start-up load, after LoadConfig: from the configuration file's copy while QV.INI is unchanged, else from QV.INI,
// which gets its missing keys if AutoSave is on. True when QV.INI was read; the caller then applies the settings and
// saves the configuration, so that the next start finds the copy.
bool LoadIniCached();

// Reads QV.INI again after it was edited, and reports its bad values.
void ReloadIni();

// Reads every key. A missing key or a bad value leaves the setting as it is.
void LoadIni();

// Writes every setting back, or only the one of the given key.
void SaveIni(std::string_view key = {});

// Shows a message for each bad value met since the last call.
void ReportIniErrors();

}  // namespace app
