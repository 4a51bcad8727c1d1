#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "comm/terminal/emulation.h"

namespace comm {

// Writes one row of cells as ANSI or AVATAR colour text. `attr` is the attribute in force in the output, carried from
// row to row; it is 0 at the start of a file. Rows of 80 or 132 cells end without a line break, as the screen wraps.
void WriteAnsiRow(std::string& out, std::span<const TermCell> cells, std::uint8_t& attr);
void WriteAvatarRow(std::string& out, std::span<const TermCell> cells, std::uint8_t& attr);

// The characters of a row, with NUL as a blank and without trailing blanks.
std::string RowText(std::span<const TermCell> cells);

}  // namespace comm
