#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "core/streams/stream.h"

// Between places in a file and its lines, which count from 1 and end with LF.

namespace editor {

// The line that holds the offset.
std::int64_t LineNumberAt(core::TStream& stream, std::int64_t offset);

// Where the line begins; nothing when the file ends before it.
std::optional<std::int64_t> FindLineOffset(core::TStream& stream, std::int64_t line);
std::optional<std::int64_t> FindLineOffset(std::string_view fileName, std::int64_t line);

}  // namespace editor
