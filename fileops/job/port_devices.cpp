/*
 * Opens the target for output to a port name: the host settings map the name to a path, and that
 * path is opened as a file to be extended at its end. The caller owns the device it gets, and null
 * means that there is none.
 */
#include "fileops/job/port_devices.h"

#include "core/files/files.h"
#include "core/text/letter_case.h"
#include "host/files/drives.h"
#include "host/files/host_settings.h"
#include "resources/fileops/print.h"
#include "tui/program/message_box.h"

using namespace core;

namespace fileops {
namespace {

// Discards everything but reports it as written, so a writer sees no short write.
class NulDevice final : public DeviceTarget {
public:
    host::Result<std::size_t> Write(std::span<const std::uint8_t> bytes) override { return bytes.size(); }
};

class AppendedFile final : public DeviceTarget {
public:
    AppendedFile(FilePtr file, std::int64_t end) : file_(std::move(file)), end_(end) {}
    ~AppendedFile() override { (void)file_->Close(); }

    host::Result<std::size_t> Write(std::span<const std::uint8_t> bytes) override {
        if (const host::Status written = file_->WriteAt(end_, bytes); !written) return written.Error();
        // Moves on only after a successful write, so a failed one can be repeated at the same
        // place.
        end_ += static_cast<std::int64_t>(bytes.size());
        return bytes.size();
    }

private:
    FilePtr file_;
    std::int64_t end_;
};

}  // namespace

std::unique_ptr<DeviceTarget> OpenAppendedFile(std::string_view path) {
    auto file = OpenFile(path, OpenMode::ReadWrite);
    // Creates the file only if it is missing; other errors, such as denied access, give null.
    if (!file && file.Error() == host::DosError::FileNotFound) file = OpenFile(path, OpenMode::CreateNew);
    if (!file) return nullptr;
    const auto info = (*file)->Info();
    if (!info) return nullptr;
    return std::make_unique<AppendedFile>(std::move(*file), info->size);
}

std::unique_ptr<DeviceTarget> OpenPortDevice(std::string_view name) {
    std::string port = UpStrCopy(name);
    if (port == "NUL") return std::make_unique<NulDevice>();
    // PRN and LPT1 share one mapping. The lookup uses the upper-case name, so the keys must be in
    // upper case.
    if (port == "PRN") port = "LPT1";
    const auto& ports = host::TheHostSettings().ports;
    const auto mapped = ports.find(port);
    if (mapped == ports.end()) return nullptr;
    return OpenAppendedFile(host::TheDrives().Reach(mapped->second));
}

std::unique_ptr<DeviceTarget> TPortDevices::OpenDevice(std::string_view name) {
    auto device = OpenPortDevice(name);
    if (!device) tui::ShowError(Text::CannotOpenPrinter);
    return device;
}

}  // namespace fileops
