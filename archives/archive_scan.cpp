/*
 * Reads a zero-ended name byte by byte.
 */
#include "archives/archive_scan.h"

namespace archives {

std::string ReadZeroEnded(core::TStream& stream, std::size_t keep, std::size_t limit) {
    std::string name;
    for (std::size_t count = 0; count < limit && stream.Ok(); ++count) {
        const auto c = stream.Read<std::uint8_t>();
        if (!stream.Ok() || c == 0) break;
        // With `keep` 3, "ABCDE" and its zero give "ABC", yet all six bytes are consumed.
        if (name.size() < keep) name.push_back(static_cast<char>(c));
    }
    return name;
}

}  // namespace archives
