#pragma once

#include <optional>
#include <string>

#include "panels/tools/wired.h"

namespace panels {

// Where a drive letter leads on a NetWare server.
struct ServerPath {
    std::string server;
    std::string path;  // of the drive's current directory, as "SYS:USERS/ME"
};

class NetworkTool {
public:
    virtual ~NetworkTool() = default;

    // None for a drive that belongs to no server.
    virtual std::optional<ServerPath> ServerPathOf(char letter) = 0;
};

}  // namespace panels
