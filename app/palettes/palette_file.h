#pragma once

#include <string_view>

// The user's colours as files in the directory COLORS.

namespace app {

// Both ask for the file.
void SavePaletteFile();
void LoadPaletteFile();

// Applies a palette file and saves the configuration. A file that cannot be read is reported, and changes nothing.
void LoadPalette(std::string_view path);

}  // namespace app
