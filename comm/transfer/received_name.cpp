/*
 * Reduces a path sent by the other side to a bare file name.
 */
#include "comm/transfer/received_name.h"

#include "host/text/names.h"

namespace comm {

std::optional<std::string> SafeReceivedName(std::string_view peerPath) {
    const std::size_t cut = peerPath.find_last_of("/\\");
    const std::string_view name = cut == std::string_view::npos ? peerPath : peerPath.substr(cut + 1);
    // A path that ends in a separator leaves an empty name.
    if (name.empty() || name == "." || name == ".." || name.find('\0') != std::string_view::npos) return std::nullopt;
    return host::ToProgramName(name);
}

}  // namespace comm
