#pragma once

#include <cstdint>
#include <string_view>

#include "archives/tape/tape_catalog.h"

// The changes a TDR catalogue takes: new descriptions, written over the old text when it fits and appended to the
// description area otherwise, which grows into the free space before the trailing block.

namespace archives {

// Rewrites the description of the 32-byte entry at the position; the caller writes the header back afterwards.
// False for a text the length byte cannot hold, or when the file cannot be read or written.
bool SetTdrDescription(TTapeCatalog& catalog, std::uint32_t entryPosition, std::string_view oldText,
                       std::string_view text);

// 512 more bytes for the description area: the trailing block moves up whole.
bool GrowTdrDescriptions(TTapeCatalog& catalog);

// The sizes of the current directory's files and of all below it.
std::int64_t CountTdrDirSize(TTapeCatalog& catalog);

}  // namespace archives
