/*
 * Wraps a file so that reads, writes, truncations and copies which fail through the device can be
 * repeated at the user's word. Each failure goes through ShouldRetry, which picks out device
 * errors and asks through the handler in the shared state. Once the user answers Fail, a flag
 * there makes later questions fail at once, for every file and drive, until it is cleared.
 */
#include "core/files/device_errors.h"

#include <optional>
#include <utility>

namespace core {
namespace {

using host::DosError;
using host::Result;
using host::Status;

// Errors without a counterpart here give nothing, so they go back to the caller with no question
// asked.
std::optional<DeviceError> AsDeviceError(DosError error) {
    switch (error) {
        case DosError::NotReady: return DeviceError::NotReady;
        case DosError::ReadFault: return DeviceError::ReadFault;
        case DosError::WriteFault: return DeviceError::WriteFault;
        case DosError::GeneralFailure: return DeviceError::GeneralFailure;
        default: return std::nullopt;
    }
}

class RetryingFile final : public host::File {
public:
    RetryingFile(host::FilePtr file, char drive) : file_(std::move(file)), drive_(drive) {}

    Result<std::size_t> ReadAt(std::int64_t position, std::span<std::uint8_t> buffer) override {
        // The position is passed anew with each try, so a repeated read starts at the same place
        // and fills the buffer from its beginning.
        return Retrying(drive_, [&] { return file_->ReadAt(position, buffer); });
    }

    Status WriteAt(std::int64_t position, std::span<const std::uint8_t> bytes) override {
        return Retrying(drive_, [&] { return file_->WriteAt(position, bytes); });
    }

    Status Truncate(std::int64_t size) override {
        return Retrying(drive_, [&] { return file_->Truncate(size); });
    }

    // Two files of the host copy faster when they meet face to face.
    host::CopyStep CopyFrom(File& source, std::int64_t from, std::int64_t to, std::int64_t limit) override {
        // The source is unwrapped so that the inner file meets the other inner file, not a
        // wrapper. Its retries are then lost, so this loop asks about read errors too, naming the
        // source's drive.
        auto* wrapped = dynamic_cast<RetryingFile*>(&source);
        for (;;) {
            const host::CopyStep step = file_->CopyFrom(wrapped ? *wrapped->file_ : source, from, to, limit);
            // A retry for the read repeats the whole step without asking about the write. If the
            // user gives up on the read, the flag is set and a write error fails unasked.
            const bool retry = ShouldRetry(step.readError, wrapped ? wrapped->drive_ : kNoDrive) ||
                               ShouldRetry(step.writeError, drive_);
            if (!retry) return step;
        }
    }

    Result<host::FileInfo> Info() override { return file_->Info(); }
    std::optional<std::int64_t> SizeWhenOpened() const override { return file_->SizeWhenOpened(); }
    Status SetMetadata(const host::FileInfo& original) override { return file_->SetMetadata(original); }
    Status SetModified(host::FileTime time) override { return file_->SetModified(time); }
    Status Lock() override { return file_->Lock(); }

    // These are never repeated: the host reports lost data once, and a second try would claim success.
    Status Sync() override { return file_->Sync(); }
    Status Close() override { return file_->Close(); }

private:
    host::FilePtr file_;
    char drive_;
};

}  // namespace

DeviceErrorState& DeviceErrors() {
    static DeviceErrorState state;
    return state;
}

ErrorAction AskAboutDeviceError(DeviceError error, char drive) {
    DeviceErrorState& state = DeviceErrors();
    if (!state.sysErrorFunc || state.diskErrorFlag) return ErrorAction::Fail;
    const ErrorAction action = state.sysErrorFunc(error, drive);
    // Only Fail silences later questions. Ignore leaves the flag clear, yet ShouldRetry gives
    // false for both.
    state.diskErrorFlag = action == ErrorAction::Fail;
    return action;
}

bool ShouldRetry(DosError error, char drive) {
    const std::optional<DeviceError> deviceError = AsDeviceError(error);
    return deviceError && AskAboutDeviceError(*deviceError, drive) == ErrorAction::Retry;
}

host::FilePtr WithRetries(host::FilePtr file, char drive) {
    return std::make_unique<RetryingFile>(std::move(file), drive);
}

}  // namespace core
