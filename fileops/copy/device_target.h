#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string_view>

#include "host/result.h"

namespace fileops {

// A printer or a serial port that files are copied to.
class DeviceTarget {
public:
    virtual ~DeviceTarget() = default;

    // How many bytes the device has taken. One that is busy waits for a tick at most, and may take none.
    virtual host::Result<std::size_t> Write(std::span<const std::uint8_t> bytes) = 0;
};

// Set through `panels::Wired`.
class DeviceTargetTool {
public:
    virtual ~DeviceTargetTool() = default;

    // "LPT1" to "LPT4", "COM1" to "COM4" or "NUL". Null, after a message, when it is not mapped or does not open.
    // A file behind the name is appended to.
    virtual std::unique_ptr<DeviceTarget> OpenDevice(std::string_view name) = 0;
};

}  // namespace fileops
