#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "host/descriptor.h"

// An audio CD drive, through the kernel's CD-ROM interface on the device that QVHOST.INI maps to a drive letter.

namespace host {

struct CdMsf {
    std::uint8_t minute = 0;
    std::uint8_t second = 0;
    std::uint8_t frame = 0;
};

struct CdTrack {
    CdMsf start;
    std::uint8_t control = 0;  // the control nibble over the ADR nibble; 40h marks a data track
};

struct CdContents {
    std::uint8_t firstTrack = 0;
    std::uint8_t lastTrack = 0;
    CdMsf leadOut;
};

enum class CdAudio : std::uint8_t { None, Playing, Paused, Done };

struct CdPosition {
    std::uint8_t controlAndAdr = 0;
    std::uint8_t track = 0;  // binary
    std::uint8_t index = 0;
    CdMsf inTrack;
    CdMsf onDisc;
    CdAudio audio = CdAudio::None;
};

enum class CdState : std::uint8_t { Ready, NoDisc, TrayOpen, NotReady };

class CdRomDevice {
public:
    // Null for a path that is no CD-ROM drive.
    static std::unique_ptr<CdRomDevice> Open(const std::string& path);

    CdState State();
    std::optional<CdContents> Contents();
    std::optional<CdTrack> Track(int number);
    std::optional<CdPosition> Position();
    bool Play(const CdMsf& from, const CdMsf& to);
    bool Pause();
    bool Stop();
    bool Eject();
    bool CloseTray();
    bool Lock(bool locked);

private:
    explicit CdRomDevice(Descriptor descriptor) : descriptor_(std::move(descriptor)) {}

    Descriptor descriptor_;
};

// The drive letters that QVHOST.INI maps to CD-ROM drives, and their devices.
struct CdRomLetter {
    char letter;
    std::string path;
};
std::vector<CdRomLetter> MappedCdRomDrives();

}  // namespace host
