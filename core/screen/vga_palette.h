#pragma once

#include <array>
#include <cstdint>

#include "host/terminal/video.h"

// What the 16 attribute colours look like. The user's choice is Screen().palette.
namespace core {

using host::Color;
using host::Palette16;

// The stored form: 16 reds, 16 greens, 16 blues.
using PaletteBytes = std::array<std::uint8_t, 48>;
PaletteBytes ToBytes(const Palette16& palette);
Palette16 PaletteFromBytes(const PaletteBytes& bytes);

// One of the colours on show, by its attribute number of 0 to 15.
Color GetDacColor(int index);
void SetDacColor(int index, Color color);

// All the colours on show.
Palette16 ReadPalette16();
void SetPalette16(const Palette16& palette);

// Shows the standard colours; with `forgetUsers` they also become the user's.
void RestorePalette(bool forgetUsers);
void BlackPalette();

// From the colours on show to the user's, and to black.
void FadeIn();
void FadeOut();

}  // namespace core
