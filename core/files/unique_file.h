#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "core/files/files.h"

namespace core {

// A number from the clock that this run has not given before.
std::uint32_t NewUniqueNumber();

struct UniqueFile {
    std::string path;
    FilePtr file;
};

// Creates a file that only its owner can read, named by the first free number from `number` on, in eight hexadecimal
// digits, and the extension (given without a dot). It lies in the swap directory unless another is named. Erasing it
// is up to the caller.
host::Result<UniqueFile> CreateUniqueFile(std::string_view ext, std::uint32_t number = NewUniqueNumber(),
                                          std::string_view dir = {});

// The path of such a file, left empty and closed for somebody else to fill.
host::Result<std::string> UniqueName(std::uint32_t number, std::string_view ext);

}  // namespace core
