#pragma once

#include <memory>
#include <string>

#include "panels/drives/drive.h"
#include "panels/tools/wired.h"

namespace panels {

// The computer at the other end of the serial link.
class LinkTool {
public:
    virtual ~LinkTool() = default;

    // Its drive letters, in order; none while no link is open.
    virtual std::string GetLinkDriveSet() = 0;
    // Null when the drive cannot be reached.
    virtual std::unique_ptr<TDrive> NewLinkDrive(char letter, DriveOwner* panel, int mode) = 0;
};

}  // namespace panels
