#include "archives/archive_scan.h"

#include <algorithm>

namespace archives {

std::string ReadName(core::TStream& stream, std::int64_t length, std::size_t keep) {
    const std::int64_t kept =
        std::min<std::int64_t>(length, static_cast<std::int64_t>(std::min<std::size_t>(keep, INT64_MAX)));
    std::string name = stream.ReadChars(kept);
    stream.Skip(length - kept);
    return name;
}

std::string ReadZeroEnded(core::TStream& stream, std::size_t keep, std::size_t limit) {
    std::string name;
    for (std::size_t count = 0; count < limit && stream.Ok(); ++count) {
        const auto c = stream.Read<std::uint8_t>();
        if (!stream.Ok() || c == 0) break;
        if (name.size() < keep) name.push_back(static_cast<char>(c));
    }
    return name;
}

}  // namespace archives
