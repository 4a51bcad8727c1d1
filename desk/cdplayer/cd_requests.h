#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

// The requests that the audio CD player sends to a CD-ROM drive, as device-driver request blocks.

namespace desk {

// A Red Book address: 75 frames make a second.
struct RedBook {
    std::uint8_t frame = 0;
    std::uint8_t second = 0;
    std::uint8_t minute = 0;

    bool operator==(const RedBook&) const = default;
};

inline constexpr int kFramesPerSecond = 75;
inline constexpr int kFramesPerMinute = 4500;

// A track's start and its control byte.
struct TrackEntry {
    static constexpr std::uint8_t kDataTrack = 0x40;

    RedBook start;
    std::uint8_t control = 0;

    bool IsData() const { return (control & kDataTrack) != 0; }
};

inline constexpr std::size_t kRequestSize = 50;
using CdRequest = std::array<std::uint8_t, kRequestSize>;

enum class CdCommand : std::uint8_t { IoctlInput = 3, IoctlOutput = 12, PlayAudio = 0x84, StopAudio = 0x85 };

// Where the requests go: the CD-ROM extensions, or what stands in for them.
class CdDriver {
public:
    // The number of CD-ROM drive letters, 0 without extensions, and the first of them (0 = A).
    virtual int InstallCheck(int& firstDrive) = 0;
    // The drive numbers (0 = A); the extensions serve letters that follow each other.
    virtual std::vector<int> Drives() {
        int first = 0;
        const int count = InstallCheck(first);
        std::vector<int> drives;
        for (int drive = first; drive < first + count; ++drive) drives.push_back(drive);
        return drives;
    }
    // Hands the whole block to the drive's driver, which writes its status and its answer into it.
    virtual void SendRequest(int drive, CdRequest& request) = 0;

protected:
    ~CdDriver() = default;
};

// What the player keeps between its windows.
struct CdPlayState {
    bool playing = false;
    std::uint8_t currentTrack = 0;
};

struct CdDiscInfo {
    std::uint8_t lowestTrack = 0;
    std::uint8_t highestTrack = 0;
    RedBook leadOut;
};

// The Q channel: control and ADR, track (BCD), index, the time within the track and on the disc.
struct CdQChannel {
    std::uint8_t controlAndAdr = 0;
    std::uint8_t track = 0;  // already converted from BCD
    std::uint8_t index = 0;
    RedBook trackTime;
    RedBook discTime;
};

enum class CdError : std::uint8_t { None = 0, NotReady = 2, GeneralFailure = 12 };

class CdDrive {
public:
    CdDrive(CdDriver& driver, int drive, CdPlayState& state) : driver_(driver), drive_(drive), state_(state) {}

    // True when the request failed; `LastError` then has the driver's code.
    bool SendRequest(CdCommand command, int count, CdRequest& request);
    std::uint8_t LastError() const { return lastError_; }
    // Error 2 or 12: there is no disc that can be read.
    bool LastErrorMeansNoDisc() const;

    bool IsPaused();
    bool DiscReady();
    std::optional<CdDiscInfo> DiscInfo();
    std::optional<TrackEntry> TrackInfo(int track);
    std::optional<CdQChannel> QChannel();
    std::uint16_t StopAudio();
    // Nothing is sent for a data track; false then, or when the request fails.
    bool PlayAudio(const TrackEntry& start, const TrackEntry& stop);
    bool Eject();
    bool CloseTray();
    bool LockDoor(bool lock);

private:
    bool Ioctl(CdCommand command, std::span<const std::uint8_t> control, int count, CdRequest& request);

    CdDriver& driver_;
    int drive_;
    CdPlayState& state_;
    std::uint8_t lastError_ = 0;
};

// Frames from start to stop, less the 150 that the drive counts on by itself; never below 0.
std::int32_t PlayFrameCount(const RedBook& start, const RedBook& stop);

// Minutes and seconds, with a borrow or carry of 60 seconds.
void SubMsf(int& minute, int& second, int minute2, int second2);
void AddMsf(int& minute, int& second, int minute2, int second2);

}  // namespace desk
