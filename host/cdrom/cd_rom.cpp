/*
 * Drives an audio CD through ioctl calls on a Linux block device. MappedCdRomDrives finds which
 * mapped paths are CD-ROM drives, CdRomDevice::Open gives the object that holds the descriptor,
 * and the other methods send their requests on it. A refusal by the kernel comes back as an empty
 * optional, false or NotReady.
 */
#include "host/cdrom/cd_rom.h"

#include <fcntl.h>
#include <linux/cdrom.h>
#include <sys/ioctl.h>
#include <sys/stat.h>

#include "host/files/host_settings.h"

namespace host {
namespace {

CdMsf FromKernel(const cdrom_msf0& msf) { return {msf.minute, msf.second, msf.frame}; }

}  // namespace

std::unique_ptr<CdRomDevice> CdRomDevice::Open(const std::string& path) {
    struct stat status;
    if (stat(path.c_str(), &status) != 0 || !S_ISBLK(status.st_mode)) return nullptr;
    // Without blocking, so that a drive without a disc opens too.
    Descriptor descriptor(open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
    // The capability request sorts out block devices that are no CD-ROM drives, such as hard
    // disks.
    if (!descriptor || ioctl(descriptor.Get(), CDROM_GET_CAPABILITY, 0) < 0) return nullptr;
    return std::unique_ptr<CdRomDevice>(new CdRomDevice(std::move(descriptor)));
}

CdState CdRomDevice::State() {
    switch (ioctl(descriptor_.Get(), CDROM_DRIVE_STATUS, CDSL_CURRENT)) {
        case CDS_DISC_OK: return CdState::Ready;
        case CDS_NO_DISC: return CdState::NoDisc;
        case CDS_TRAY_OPEN: return CdState::TrayOpen;
        case CDS_NO_INFO: return CdState::Ready;  // the drive cannot tell; its answers will
        // Also takes the -1 of a failed request.
        default: return CdState::NotReady;
    }
}

std::optional<CdContents> CdRomDevice::Contents() {
    cdrom_tochdr header{};
    if (ioctl(descriptor_.Get(), CDROMREADTOCHDR, &header) < 0) return std::nullopt;
    // The lead-out is asked for like a track; its start marks the end of the last track.
    const auto leadOut = Track(CDROM_LEADOUT);
    if (!leadOut) return std::nullopt;
    return CdContents{header.cdth_trk0, header.cdth_trk1, leadOut->start};
}

std::optional<CdTrack> CdRomDevice::Track(int number) {
    cdrom_tocentry entry{};
    entry.cdte_track = static_cast<__u8>(number);
    // Selects the form of the address: the kernel fills a union, and msf is the member read below.
    entry.cdte_format = CDROM_MSF;
    if (ioctl(descriptor_.Get(), CDROMREADTOCENTRY, &entry) < 0) return std::nullopt;
    // A control of 4 and an ADR of 1 give 41h.
    return CdTrack{FromKernel(entry.cdte_addr.msf), static_cast<std::uint8_t>(entry.cdte_ctrl << 4 | entry.cdte_adr)};
}

std::optional<CdPosition> CdRomDevice::Position() {
    cdrom_subchnl channel{};
    channel.cdsc_format = CDROM_MSF;
    if (ioctl(descriptor_.Get(), CDROMSUBCHNL, &channel) < 0) return std::nullopt;
    CdPosition position{
        .controlAndAdr = static_cast<std::uint8_t>(channel.cdsc_ctrl << 4 | channel.cdsc_adr),
        .track = channel.cdsc_trk,
        .index = channel.cdsc_ind,
        .inTrack = FromKernel(channel.cdsc_reladdr.msf),
        .onDisc = FromKernel(channel.cdsc_absaddr.msf),
    };
    switch (channel.cdsc_audiostatus) {
        case CDROM_AUDIO_PLAY: position.audio = CdAudio::Playing; break;
        case CDROM_AUDIO_PAUSED: position.audio = CdAudio::Paused; break;
        case CDROM_AUDIO_COMPLETED: position.audio = CdAudio::Done; break;
        // Other statuses, such as a play that stopped on an error, leave audio at None.
        default: break;
    }
    return position;
}

// True means that the kernel took the request; Position tells how the playing goes on.
bool CdRomDevice::Play(const CdMsf& from, const CdMsf& to) {
    cdrom_msf span{from.minute, from.second, from.frame, to.minute, to.second, to.frame};
    return ioctl(descriptor_.Get(), CDROMPLAYMSF, &span) == 0;
}

bool CdRomDevice::Pause() { return ioctl(descriptor_.Get(), CDROMPAUSE) == 0; }
bool CdRomDevice::Stop() { return ioctl(descriptor_.Get(), CDROMSTOP) == 0; }
bool CdRomDevice::Eject() { return ioctl(descriptor_.Get(), CDROMEJECT) == 0; }
bool CdRomDevice::CloseTray() { return ioctl(descriptor_.Get(), CDROMCLOSETRAY) == 0; }
bool CdRomDevice::Lock(bool locked) { return ioctl(descriptor_.Get(), CDROM_LOCKDOOR, locked ? 1 : 0) == 0; }

std::vector<CdRomLetter> MappedCdRomDrives() {
    std::vector<CdRomLetter> letters;
    for (const auto& [letter, path] : TheHostSettings().drives) {
        // Opening is the test: the device object is destroyed at once and only the path is kept,
        // so a caller opens the drive again to use it.
        if (CdRomDevice::Open(path)) letters.push_back({letter, path});
    }
    return letters;
}

}  // namespace host
