#pragma once

#include <string_view>

#include "core/streams/stream.h"

// The user's colours as files in the directory COLORS.

namespace app {

// Both ask for the file.
void SavePaletteFile();
void LoadPaletteFile();

// Applies a palette file and saves the configuration. A file that cannot be read is reported, and changes nothing.
void LoadPalette(std::string_view path);

// The colour dialog's positions, which the desktop file holds in the same form as a palette file.
void ReadPaletteExtension(core::TStream& stream);
void WritePaletteExtension(core::TStream& stream);

}  // namespace app
