#pragma once

#include <string>

#include "host/files/volume.h"

namespace host {

// The kind, the name and the room of the host file system that holds a path.
Result<VolumeInfo> DescribeFileSystem(const std::string& hostPath);

}  // namespace host
