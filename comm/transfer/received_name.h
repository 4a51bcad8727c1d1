#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace comm {

// The name under which a file that a peer names is stored: the last component of the peer's path, as program text.
// The peer's bytes are host bytes, and the name mapping keeps every one of them, so a name with a colon, a control
// byte or invalid UTF-8 is stored exactly as it came. None for a name that could lead elsewhere: empty, "." or "..".
std::optional<std::string> SafeReceivedName(std::string_view peerPath);

}  // namespace comm
