#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace comm {

// The name under which a file that a peer names is stored: the last component of the peer's path, as program text.
// None for a name that could lead elsewhere or names no ordinary file: empty, ".", "..", or holding ":" or a control
// byte. The peer's bytes are host bytes, so every name survives the mapping exactly.
std::optional<std::string> SafeReceivedName(std::string_view peerPath);

}  // namespace comm
