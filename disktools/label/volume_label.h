#pragma once

#include <optional>
#include <string>

#include "core/files/fat_disk.h"

namespace disktools {

// The label as a directory search gives it: a dot after the eighth character when it is longer. Empty when there is
// none; nothing when the root cannot be read.
std::optional<std::string> ReadVolumeLabel(core::TFatDisk& disk);
// Whether a typed label fits the 11 characters of an entry, upper-cased.
std::optional<std::string> TidyVolumeLabel(std::string_view typed);

// Shows the label of the current drive and writes a new one, which an image drive's panels show at once.
void EditVolumeLabel();

}  // namespace disktools
