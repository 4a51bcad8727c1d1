#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "host/faults.h"

// QV.ERR in the start directory. It holds copies of the screen, so only its owner may read it. Each writer answers
// whether the text reached the disk; after a fatal error the user is told when it did not.
namespace core {

// Appends a record: the build, the error, the process, a stack trace and the screen. A disk too full for the whole
// screen copy keeps the rows that fit, and the record counts as written.
bool WriteErrorLog(std::uint8_t code, host::CodeAddress address);
bool AppendToErrorLog(std::string_view text);
// Writes the blocks one after another at the log's end. A block that the disk refuses ends the record there; when it
// is one of the first `needed`, nothing of the record stays.
bool AppendBlocks(std::span<const std::string> blocks, std::size_t needed);

// "0001:2F40" for the offset 12F40h in the executable.
std::string AddressText(host::CodeAddress address);
// One address a line.
std::string DumpStack(std::span<const host::CodeAddress> trace);

}  // namespace core
