/*
 * Turns the player's operations into request blocks, hands them to the driver and reads the
 * answers back out of the same block. Queries and door commands go through Ioctl, which clears the
 * block, copies in the control bytes and calls SendRequest; play and stop fill in their own fields
 * and call SendRequest directly. SendRequest returns true for failure, while Ioctl turns that
 * round and returns true for success. The playing flag lives in a state object that the caller
 * owns.
 */
#include "desk/cdplayer/cd_requests.h"

#include <algorithm>

namespace desk {

namespace {

// The request block: length, sub-unit, command, status word, 8 reserved bytes, then the command's own fields.
constexpr std::size_t kLength = 0;
constexpr std::size_t kCommand = 2;
constexpr std::size_t kStatus = 3;
constexpr std::size_t kAddressing = 13;
constexpr std::size_t kTransfer = 14;  // IOCTL: where the control block is; play: the start address
constexpr std::size_t kCount = 18;     // IOCTL: control-block bytes; play: frames
constexpr std::size_t kControl = 20;   // IOCTL: the control block itself
// The length byte covers the fixed fields: an IOCTL block ends where its control block begins, a
// play block after its four-byte frame count at 18 to 21, and a stop block after the reserved
// bytes.
constexpr std::uint8_t kIoctlLength = 20;
constexpr std::uint8_t kPlayLength = 22;
constexpr std::uint8_t kStopLength = 13;
constexpr std::uint16_t kErrorBit = 0x8000;
constexpr std::uint8_t kRedBookAddressing = 1;
constexpr int kLeadInFrames = 150;

enum class Control : std::uint8_t {
    DeviceStatus = 6,
    DiscInfo = 10,
    TrackInfo = 11,
    QChannel = 12,
    AudioStatus = 15,
    Eject = 0,
    Lock = 1,
    CloseTray = 5,
};

RedBook AddressAt(const CdRequest& request, std::size_t at) { return {request[at], request[at + 1], request[at + 2]}; }

void PutAddress(CdRequest& request, std::size_t at, const RedBook& address) {
    request[at] = address.frame;
    request[at + 1] = address.second;
    request[at + 2] = address.minute;
    request[at + 3] = 0;
}

std::uint8_t FromBcd(std::uint8_t value) { return static_cast<std::uint8_t>((value >> 4) * 10 + (value & 0x0F)); }

}  // namespace

bool CdDrive::SendRequest(CdCommand command, int count, CdRequest& request) {
    request[kLength] = request[kLength] == 0 ? kIoctlLength : request[kLength];
    request[1] = 0;
    request[kCommand] = static_cast<std::uint8_t>(command);
    // Play uses offsets 14 and 18 for its start address and frame count, so writing these fields
    // for it would overwrite them.
    if (command == CdCommand::IoctlInput || command == CdCommand::IoctlOutput) {
        request[kCount] = static_cast<std::uint8_t>(count);
        request[kCount + 1] = static_cast<std::uint8_t>(count >> 8);
        // The transfer address points into the block itself, at offset 20.
        request[kTransfer] = static_cast<std::uint8_t>(kControl);
        request[kTransfer + 1] = 0;
    }
    driver_.SendRequest(drive_, request);
    // The word is stored low byte first: 0x02 and 0x81 make 0x8102, whose error bit is set, so
    // lastError_ becomes 2. A request that succeeds sets it back to 0.
    const std::uint16_t status = static_cast<std::uint16_t>(request[kStatus] | request[kStatus + 1] << 8);
    lastError_ = (status & kErrorBit) ? static_cast<std::uint8_t>(status & 0xFF) : 0;
    return (status & kErrorBit) != 0;
}

bool CdDrive::LastErrorMeansNoDisc() const {
    return lastError_ == static_cast<std::uint8_t>(CdError::NotReady) ||
           lastError_ == static_cast<std::uint8_t>(CdError::GeneralFailure);
}

// Wipes the whole block first, so control must not point into request; there is room for 30 bytes
// from offset 20. count is the size of the control block with its answer, code byte included.
bool CdDrive::Ioctl(CdCommand command, std::span<const std::uint8_t> control, int count, CdRequest& request) {
    request.fill(0);
    request[kLength] = kIoctlLength;
    std::copy(control.begin(), control.end(), request.begin() + kControl);
    return !SendRequest(command, count, request);
}

bool CdDrive::IsPaused() {
    CdRequest request{};
    const std::uint8_t control[] = {static_cast<std::uint8_t>(Control::AudioStatus)};
    return Ioctl(CdCommand::IoctlInput, control, 3, request) && (request[kControl + 1] & 1) != 0;
}

bool CdDrive::DiscReady() {
    CdRequest request{};
    const std::uint8_t control[] = {static_cast<std::uint8_t>(Control::DeviceStatus)};
    // Codes 2 and 12 mean no disc; after any other failure the disc still counts as ready. When
    // the request succeeds, bit 0 set means that it is not.
    if (!Ioctl(CdCommand::IoctlInput, control, 5, request)) return !LastErrorMeansNoDisc();
    return (request[kControl + 1] & 1) == 0;
}

std::optional<CdDiscInfo> CdDrive::DiscInfo() {
    CdRequest request{};
    const std::uint8_t control[] = {static_cast<std::uint8_t>(Control::DiscInfo)};
    if (!Ioctl(CdCommand::IoctlInput, control, 7, request)) return std::nullopt;
    return CdDiscInfo{request[kControl + 1], request[kControl + 2], AddressAt(request, kControl + 3)};
}

std::optional<TrackEntry> CdDrive::TrackInfo(int track) {
    CdRequest request{};
    const std::uint8_t control[] = {static_cast<std::uint8_t>(Control::TrackInfo), static_cast<std::uint8_t>(track)};
    if (!Ioctl(CdCommand::IoctlInput, control, 7, request)) return std::nullopt;
    return TrackEntry{AddressAt(request, kControl + 2), request[kControl + 6]};
}

std::optional<CdQChannel> CdDrive::QChannel() {
    CdRequest request{};
    const std::uint8_t control[] = {static_cast<std::uint8_t>(Control::QChannel)};
    if (!Ioctl(CdCommand::IoctlInput, control, 11, request)) return std::nullopt;
    const std::size_t at = kControl + 1;
    // The driver gives both times as minute, second, frame, while RedBook holds frame, second,
    // minute, so the indexes run backwards. The byte between the two times is skipped.
    return CdQChannel{request[at],
                      FromBcd(request[at + 1]),
                      request[at + 2],
                      {request[at + 5], request[at + 4], request[at + 3]},
                      {request[at + 9], request[at + 8], request[at + 7]}};
}

std::uint16_t CdDrive::StopAudio() {
    CdRequest request{};
    request[kLength] = kStopLength;
    SendRequest(CdCommand::StopAudio, 0, request);
    state_.playing = false;
    return static_cast<std::uint16_t>(request[kStatus] | request[kStatus + 1] << 8);
}

bool CdDrive::PlayAudio(const TrackEntry& start, const TrackEntry& stop) {
    if (start.IsData()) return false;
    // With the kernel driver a second stop ends a paused play, so a paused drive gets none before
    // the new start. StopAudio also clears the playing flag, which is set again below.
    if (!IsPaused()) StopAudio();
    CdRequest request{};
    request[kLength] = kPlayLength;
    request[kAddressing] = kRedBookAddressing;
    PutAddress(request, kTransfer, start.start);
    const auto frames = static_cast<std::uint32_t>(PlayFrameCount(start.start, stop.start));
    // Low byte first: 4500 frames, 0x1194, go out as 0x94, 0x11, 0, 0.
    for (std::size_t i = 0; i < 4; ++i) request[kCount + i] = static_cast<std::uint8_t>(frames >> (8 * i));
    const bool failed = SendRequest(CdCommand::PlayAudio, 0, request);
    state_.playing = true;
    return !failed;
}

bool CdDrive::Eject() {
    CdRequest request{};
    const std::uint8_t control[] = {static_cast<std::uint8_t>(Control::Eject)};
    return Ioctl(CdCommand::IoctlOutput, control, 1, request);
}

bool CdDrive::CloseTray() {
    CdRequest request{};
    const std::uint8_t control[] = {static_cast<std::uint8_t>(Control::CloseTray)};
    return Ioctl(CdCommand::IoctlOutput, control, 1, request);
}

bool CdDrive::LockDoor(bool lock) {
    CdRequest request{};
    const std::uint8_t control[] = {static_cast<std::uint8_t>(Control::Lock), static_cast<std::uint8_t>(lock ? 1 : 0)};
    return Ioctl(CdCommand::IoctlOutput, control, 2, request);
}

// From 2:10:50 to 5:05:20 the differences are 3, -5 and -30. The borrows make them 2, 54 and 45,
// and 4050 + 9000 + 45 - 150 gives 12945 frames. The floor of 0 matters to PlayAudio, which casts
// the result to unsigned.
std::int32_t PlayFrameCount(const RedBook& start, const RedBook& stop) {
    int minutes = stop.minute - start.minute;
    int seconds = stop.second - start.second;
    int frames = stop.frame - start.frame;
    if (frames < 0) {
        --seconds;
        frames += kFramesPerSecond;
    }
    if (seconds < 0) {
        --minutes;
        seconds += 60;
    }
    return std::max(0, seconds * kFramesPerSecond + minutes * kFramesPerMinute + frames - kLeadInFrames);
}

// Lends 60 seconds first, then gives them back or takes a minute for them: 3:10 less 1:20 gives 2
// minutes and 50 seconds, then 1:50. Both seconds have to be 0 to 59. Taking away more than there
// is leaves minute negative.
void SubMsf(int& minute, int& second, int minute2, int second2) {
    second = second + 60 - second2;
    minute -= minute2;
    if (second >= 60) {
        second -= 60;
    } else {
        --minute;
    }
}

// One carry is enough while both seconds are below 60: 2:45 plus 1:30 gives 3:75, then 4:15.
void AddMsf(int& minute, int& second, int minute2, int second2) {
    second += second2;
    minute += minute2;
    if (second >= 60) {
        second -= 60;
        ++minute;
    }
}

}  // namespace desk
