#include "comm/transfer/received_name.h"

#include <algorithm>

#include "host/text/names.h"

namespace comm {

std::optional<std::string> SafeReceivedName(std::string_view peerPath) {
    const std::size_t cut = peerPath.find_last_of("/\\");
    const std::string_view name = cut == std::string_view::npos ? peerPath : peerPath.substr(cut + 1);
    if (name.empty() || name == "." || name == "..") return std::nullopt;
    const bool unsafe = std::any_of(name.begin(), name.end(), [](char c) {
        const auto byte = static_cast<unsigned char>(c);
        return byte < 0x20 || byte == 0x7F || c == ':';
    });
    if (unsafe) return std::nullopt;
    return host::ToProgramName(name);
}

}  // namespace comm
