/*
 * Answers the player's request blocks with calls on the host's CD-ROM devices. SendRequest finds
 * the device by drive number, checks its state, lets Input, Output or the play and stop cases do
 * the work, and writes the status word that CdDrive reads back. Input and Output return false for
 * a failed call or an unknown control code, which becomes a general failure. TheCdDriver hands out
 * one shared driver, made when first needed, unless a substitute is set.
 */
#include "desk/cdplayer/kernel_cd_driver.h"

#include <utility>

namespace desk {
namespace {

// The request block: command at 2, status word at 3; IOCTL control block at 20; play start at 14, frames at 18.
constexpr std::size_t kCommand = 2;
constexpr std::size_t kStatus = 3;
constexpr std::size_t kStart = 14;
constexpr std::size_t kFrames = 18;
constexpr std::size_t kControl = 20;
constexpr std::uint16_t kDone = 0x0100;
constexpr std::uint16_t kError = 0x8000;
constexpr std::uint16_t kBusy = 0x0200;
constexpr std::uint8_t kUnknownCommand = 3;
constexpr std::uint8_t kDoorOpen = 0x01;
constexpr std::uint8_t kPaused = 0x01;

void PutStatus(CdRequest& request, std::uint16_t status) {
    request[kStatus] = static_cast<std::uint8_t>(status);
    request[kStatus + 1] = static_cast<std::uint8_t>(status >> 8);
}

// The code goes into the low byte: NotReady gives 0x8102, from which CdDrive takes 2 as its last
// error.
void Fail(CdRequest& request, CdError error) { PutStatus(request, kError | kDone | static_cast<std::uint8_t>(error)); }
void Fail(CdRequest& request, std::uint8_t code) { PutStatus(request, kError | kDone | code); }

// A Red Book address is frame, second, minute and a zero byte.
void PutAddress(CdRequest& request, std::size_t at, const host::CdMsf& msf) {
    request[at] = msf.frame;
    request[at + 1] = msf.second;
    request[at + 2] = msf.minute;
    request[at + 3] = 0;
}

std::uint8_t Bcd(std::uint8_t value) { return static_cast<std::uint8_t>(value / 10 << 4 | value % 10); }

int Frames(const host::CdMsf& msf) { return (msf.minute * 60 + msf.second) * kFramesPerSecond + msf.frame; }

// Undoes Frames: 9800 gives 9800 / 4500 = 2 minutes, 130 % 60 = 10 seconds and 50 frames.
host::CdMsf Msf(int frames) {
    return {static_cast<std::uint8_t>(frames / kFramesPerMinute),
            static_cast<std::uint8_t>(frames / kFramesPerSecond % 60), static_cast<std::uint8_t>(frames % 75)};
}

bool Input(host::CdRomDevice& device, CdRequest& request) {
    switch (request[kControl]) {
        case 6: {  // device status: only the door bit is used
            const host::CdState state = device.State();
            request[kControl + 1] = state == host::CdState::TrayOpen ? kDoorOpen : 0;
            request[kControl + 2] = request[kControl + 3] = request[kControl + 4] = 0;
            // An open tray is a valid answer with the door bit set, while NotReady fails the
            // request; CdDrive::DiscReady returns false for both.
            return state != host::CdState::NotReady;
        }
        case 10: {
            const auto contents = device.Contents();
            if (!contents) return false;
            request[kControl + 1] = contents->firstTrack;
            request[kControl + 2] = contents->lastTrack;
            PutAddress(request, kControl + 3, contents->leadOut);
            return true;
        }
        case 11: {
            const auto track = device.Track(request[kControl + 1]);
            if (!track) return false;
            PutAddress(request, kControl + 2, track->start);
            request[kControl + 6] = track->control;
            return true;
        }
        case 12: {
            const auto position = device.Position();
            if (!position) return false;
            // The times run minute, second, frame here, the reverse of PutAddress, with a zero
            // byte between them; CdDrive::QChannel relies on this order.
            const std::uint8_t q[] = {position->controlAndAdr,
                                      Bcd(position->track),
                                      position->index,
                                      position->inTrack.minute,
                                      position->inTrack.second,
                                      position->inTrack.frame,
                                      0,
                                      position->onDisc.minute,
                                      position->onDisc.second,
                                      position->onDisc.frame};
            std::copy(std::begin(q), std::end(q), request.begin() + kControl + 1);
            return true;
        }
        case 15: {
            const auto position = device.Position();
            if (!position) return false;
            request[kControl + 1] = position->audio == host::CdAudio::Paused ? kPaused : 0;
            request[kControl + 2] = 0;
            return true;
        }
        default: return false;
    }
}

bool Output(host::CdRomDevice& device, CdRequest& request) {
    switch (request[kControl]) {
        case 0: return device.Eject();
        case 1: return device.Lock(request[kControl + 1] != 0);
        case 5: return device.CloseTray();
        default: return false;
    }
}

}  // namespace

TKernelCdDriver::TKernelCdDriver() {
    for (const host::CdRomLetter& mapped : host::MappedCdRomDrives()) {
        // Drive D gets key 3. A device that cannot be opened is left out, so requests to it fail
        // like those to an unknown drive.
        if (auto device = host::CdRomDevice::Open(mapped.path)) devices_[mapped.letter - 'A'] = std::move(device);
    }
}

// Takes over the devices, keyed by drive number with 0 for A. No pointer may be null, since
// SendRequest dereferences the one it finds.
TKernelCdDriver::TKernelCdDriver(std::map<int, std::unique_ptr<host::CdRomDevice>> devices)
    : devices_(std::move(devices)) {}

int TKernelCdDriver::InstallCheck(int& firstDrive) {
    firstDrive = devices_.empty() ? 0 : devices_.begin()->first;
    return static_cast<int>(devices_.size());
}

std::vector<int> TKernelCdDriver::Drives() {
    // The letters may have gaps: with drives 3 and 5, the base class would count on from
    // InstallCheck's 3 and give 3 and 4.
    std::vector<int> drives;
    for (const auto& entry : devices_) drives.push_back(entry.first);
    return drives;
}

void TKernelCdDriver::SendRequest(int drive, CdRequest& request) {
    const auto found = devices_.find(drive);
    if (found == devices_.end()) return Fail(request, CdError::GeneralFailure);
    host::CdRomDevice& device = *found->second;

    const auto command = static_cast<CdCommand>(request[kCommand]);
    // A device status request goes through even when the device is not ready, since its answer is
    // what tells of an open tray.
    const bool reading = command == CdCommand::IoctlInput && request[kControl] == 6;
    if (!reading && device.State() != host::CdState::Ready) return Fail(request, CdError::NotReady);

    bool done = false;
    switch (command) {
        case CdCommand::IoctlInput: done = Input(device, request); break;
        case CdCommand::IoctlOutput: done = Output(device, request); break;
        case CdCommand::PlayAudio: {
            const host::CdMsf start{request[kStart + 2], request[kStart + 1], request[kStart]};
            const auto frames = static_cast<int>(request[kFrames] | request[kFrames + 1] << 8 |
                                                 request[kFrames + 2] << 16 | request[kFrames + 3] << 24);
            // The device takes an end address rather than a count: 2:10:50 is frame 9800, and
            // 12945 more make 22745, which is 5:03:20.
            done = device.Play(start, Msf(Frames(start) + frames));
            break;
        }
        case CdCommand::StopAudio: {
            // As with the extensions: a stop pauses a playing disc, and a second one ends the play.
            const auto position = device.Position();
            done = position && position->audio == host::CdAudio::Playing ? device.Pause() : device.Stop();
            break;
        }
        default: return Fail(request, kUnknownCommand);
    }
    if (!done) return Fail(request, CdError::GeneralFailure);
    // A play that succeeds is answered with the done bit alone, without asking for the position.
    // After the other commands a playing disc adds the busy bit, which makes 0x0300.
    const auto position = command == CdCommand::PlayAudio ? std::nullopt : device.Position();
    PutStatus(request,
              static_cast<std::uint16_t>(kDone | (position && position->audio == host::CdAudio::Playing ? kBusy : 0)));
}

namespace {
// Not owned here, so a substitute has to live for as long as it is set.
CdDriver* substitute = nullptr;
}  // namespace

CdDriver& TheCdDriver() {
    // Tested before the static below, so no device is opened while a substitute is set from the
    // start.
    if (substitute) return *substitute;
    static TKernelCdDriver driver;
    return driver;
}

// Returns the substitute set before, so that the caller can put it back; null brings the kernel
// driver back. A CdDrive made earlier keeps the driver it was given.
CdDriver* SubstituteCdDriver(CdDriver* driver) { return std::exchange(substitute, driver); }

}  // namespace desk
