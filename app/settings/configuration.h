#pragma once

#include <string>

// The binary configuration file: everything that the setup dialogs change, and a copy of QV.INI's settings.

namespace app {

inline constexpr int kCurrentConfigVersion = 40205;

std::string GetConfigFileName();

// Fills the settings from the file. What is missing or damaged there keeps its value.
void LoadConfig();

// Replaces the file, or tells the user that it could not.
void SaveConfig();

// The version of the file that was loaded; 0 when there was none.
int ConfigVersion();

// Whether that version is from before the panels showed long names, and the conversion that such a one needs once
// QV.INI is loaded too.
bool ConfigIsOld();
void ConvertOldConfig();

// A changed configuration is written when the program ends.
void MarkConfigChanged();
bool ConfigChanged();

// Tells the application that settings have changed, so that it applies and saves them at once.
void AnnounceSettingsChanged();

// Hands the lower layers those of their settings that are bits of the shell's option words. Part of applying settings.
void PublishSettings();

// Puts every setting of the program, those of the lower layers too, back to its default.
void ResetSettings();

}  // namespace app
