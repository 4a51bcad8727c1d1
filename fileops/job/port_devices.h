#pragma once

#include <memory>
#include <string_view>

#include "fileops/copy/device_target.h"

namespace fileops {

// A port as `QVHOST.INI` maps it under [Ports], or NUL. What is written to a file behind a port is added to its end.
// Null when the port is not mapped, or its file does not open.
std::unique_ptr<DeviceTarget> OpenPortDevice(std::string_view name);

// The same with a message when it fails.
class TPortDevices : public DeviceTargetTool {
public:
    std::unique_ptr<DeviceTarget> OpenDevice(std::string_view name) override;
};

// A file, added to at its end; also one that a port maps.
std::unique_ptr<DeviceTarget> OpenAppendedFile(std::string_view path);

}  // namespace fileops
