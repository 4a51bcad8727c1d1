/*
 * Formats a diskette as a FAT12 volume: it settles the layout, writes and checks the tracks, marks
 * bad clusters and writes the boot sector, the tables and the root directory. Run takes the steps
 * in a fixed order, and each uses what earlier ones left in the members: the old boot sector
 * decides whether the chosen mode can stand, the layout sizes fat_, the track pass puts bad marks
 * into it, and the system area goes out last. A step that cannot go on sets `failure`, with
 * lastError for a disk error, and returns false.
 */
#include "disktools/format/disk_formatter.h"

#include <algorithm>

#include "core/streams/bytes.h"
#include "core/text/letter_case.h"
#include "host/clock.h"
#include "host/files/file_info.h"

namespace disktools {

using core::GetLittleEndian;
using core::PutLittleEndian;

namespace {

constexpr int kSectorBytes = 512;
constexpr int kFatCopyCount = 2;
constexpr int kReservedCount = 1;
constexpr int kEntryBytes = 32;
constexpr int kEntriesPerSector = kSectorBytes / kEntryBytes;
constexpr int kMostFat12Clusters = 4084;
constexpr int kTrackZeroAttempts = 4;
constexpr int kFastSkew = 4;
constexpr int kFewSectorsForSkew = 15;
constexpr int kManySectorsForSkew = 10;
constexpr int kSkewWrap = 256;
constexpr std::uint8_t kFiller = 0xF6;
constexpr std::uint16_t kBadCluster = 0xFF7;
constexpr std::uint8_t kBootSignature0 = 0x55;
constexpr std::uint8_t kBootSignature1 = 0xAA;
constexpr std::uint8_t kLabelAttr = 0x08;
constexpr std::uint8_t kHiddenAttr = 0x02;
constexpr std::uint8_t kDirectoryAttr = 0x10;
constexpr std::uint8_t kErased = 0xE5;
constexpr std::size_t kExtendedSignature = 38;
constexpr std::uint8_t kExtendedBootRecord = 0x29;
constexpr std::string_view kNoLabel = "NO NAME";
constexpr int kMostOldSectors = 6000;
constexpr int kMostOldCylinders = 84;
constexpr int kCylinderBoundary = 43;
constexpr int kCylinderSlack = 10;
constexpr int kDoubleStepTracks = 11;
constexpr int kDoubleStepTotal = 850;

constexpr std::string_view kFormatOperation = "Format";
constexpr std::string_view kVerifyOperation = "Verify";
constexpr std::string_view kWriteOperation = "Write";

int CeilDiv(int a, int b) { return (a + b - 1) / b; }

}  // namespace

// Delegates with an empty geometry, then replaces what that set with the values of the chosen
// type. type_ ends up above 0, which ChooseMedia needs to look up the drive kind; a type out of
// range is clamped to the nearest one.
TDiskFormatter::TDiskFormatter(FormatCallbacks& callbacks, char letter, int type, FormatMode mode, std::string label)
    : TDiskFormatter(callbacks, letter, FormatGeometry{}, mode, std::move(label)) {
    type_ = std::clamp(type, 1, static_cast<int>(kFormatTypes.size()));
    const FormatType& chosen = kFormatTypes[static_cast<std::size_t>(type_ - 1)];
    geometry_ = {.cylinders = chosen.cylinders, .sectorsPerTrack = chosen.sectorsPerTrack, .heads = chosen.heads};
    cylinders_ = chosen.cylinders;
    heads_ = chosen.heads;
    sectorsPerTrack_ = chosen.sectorsPerTrack;
    skew_ = mode == FormatMode::Fast ? kFastSkew : 0;
}

TDiskFormatter::TDiskFormatter(FormatCallbacks& callbacks, char letter, const FormatGeometry& geometry, FormatMode mode,
                               std::string label)
    : callbacks_(callbacks),
      letter_(letter),
      type_(0),
      geometry_(geometry),
      mode_(mode),
      label_(core::UpStrCopy(label.substr(0, 11))),
      boot_(BootSectorTemplate()) {
    cylinders_ = std::clamp(geometry.cylinders, 1, kMostCylinders);
    heads_ = std::clamp(geometry.heads, 1, 2);
    sectorsPerTrack_ = std::clamp(geometry.sectorsPerTrack, 1, kMostSectorsPerTrack);
    skew_ = std::max(geometry.skew, 0);
}

// Tracks lie by cylinder, then by head: with 2 heads and 18 sectors, cylinder 1, head 1 is track 3
// and starts at byte 3 * 18 * 512 = 27648.
std::int64_t TDiskFormatter::TrackOffset(int cylinder, int head) const {
    return (std::int64_t{cylinder} * heads_ + head) * sectorsPerTrack_ * kSectorBytes;
}

bool TDiskFormatter::Run() {
    const bool formatted = RunSteps();
    callbacks_.ShowPhase(FormatPhase::None);
    return formatted;
}

bool TDiskFormatter::RunSteps() {
    // FormatTracks knows a track with bad sectors from a failed step by `failure` still being
    // None, so a value from an earlier run must go first.
    failure = FormatFailure::None;
    if (std::int64_t{cylinders_} * heads_ * sectorsPerTrack_ * kSectorBytes > host::kLargestDiskette) {
        failure = FormatFailure::TooLarge;
        return false;
    }
    auto opened = host::OpenDiskette(letter_);
    if (!opened) {
        lastError = opened.Error();
        failure =
            lastError == host::DosError::WriteProtected ? FormatFailure::WriteProtected : FormatFailure::NotADiskette;
        return false;
    }
    drive_ = std::move(*opened);
    const bool analyse = !options.Has(FormatOption::NoAnalysis);
    if (analyse) callbacks_.ShowPhase(FormatPhase::Analyzing);
    // Read even when the analysis is switched off, because a quick format cannot work without the
    // old layout.
    oldBootRead_ = ReadOldBootSector();

    switch (mode_) {
        case FormatMode::Fast:
        case FormatMode::Safe:
            // Fast and Safe keep the tracks that still read, which makes sense only on a diskette
            // already laid out for this geometry. Otherwise every track is formatted anew.
            if (!analyse || !ExistingFormatMatches()) {
                mode_ = FormatMode::Dos;
                callbacks_.NoteDosFallback();
            }
            break;
        case FormatMode::Quick:
            // A quick format lays down no tracks, so without a fitting layout to build on it fails
            // instead of falling back to Dos. TakeExistingLayout relies on both tests having
            // passed.
            if (!ExistingFormatMatches() || !OldFormatAllowsQuick()) {
                failure = FormatFailure::QuickNotAllowed;
                return false;
            }
            TakeExistingLayout();
            break;
        case FormatMode::Dos: break;
    }
    // The old files are listed while the diskette is still as it was: the first write comes in
    // FormatTracks or, for Quick, in WriteSystemArea. With NoAnalysis there is no question.
    if (analyse && OldFormatIsUsable()) {
        const std::vector<std::string> files = OldFiles();
        if (!files.empty() && callbacks_.ConfirmOverwrite(files)) {
            failure = FormatFailure::Kept;
            return false;
        }
    }
    callbacks_.ShowPhase(FormatPhase::Initialize);
    if (mode_ != FormatMode::Quick) ChooseMedia();
    ComputeLayout();
    // Built before the track pass, because MarkBad writes into it from there. The first three
    // bytes are the reserved entries 0 and 1: a media byte of 0xF0 gives 0xFF0 and 0xFFF.
    fat_.assign(static_cast<std::size_t>(sectorsPerFat_) * kSectorBytes, 0);
    fat_[0] = media_;
    fat_[1] = fat_[2] = 0xFF;
    callbacks_.ShowPhase(FormatPhase::None);
    if (!FormatTracks()) return false;
    callbacks_.ShowPhase(FormatPhase::WritingSystemAreas);
    if (!WriteSystemArea()) return false;
    const std::int64_t size = std::int64_t{cylinders_} * heads_ * sectorsPerTrack_ * kSectorBytes;
    if (const host::Status finished = drive_->Finish(size); !finished) {
        lastError = finished.Error();
        failure = FormatFailure::WriteFailed;
        return false;
    }
    drive_.reset();
    return true;
}

bool TDiskFormatter::ReadOldBootSector() { return static_cast<bool>(drive_->ReadTrack(0, oldBoot_)); }

// The sectors per track must be equal, but the cylinders may differ by up to 10: 2880 sectors at
// 18 a track and 2 heads give 80, which suits a chosen count of 75.
bool TDiskFormatter::ExistingFormatMatches() const {
    if (!oldBootRead_ || oldBoot_[510] != kBootSignature0 || oldBoot_[511] != kBootSignature1) return false;
    const int bytes = GetLittleEndian<std::uint16_t>(oldBoot_, kBytesPerSector);
    const int perTrack = GetLittleEndian<std::uint16_t>(oldBoot_, kSectorsPerTrack);
    const int total = GetLittleEndian<std::uint16_t>(oldBoot_, kTotalSectors);
    const int heads = GetLittleEndian<std::uint16_t>(oldBoot_, kHeads);
    if (bytes != kSectorBytes || perTrack != sectorsPerTrack_ || total > kMostOldSectors) return false;
    if (heads < 1 || heads > 2 || perTrack == 0) return false;
    const int cylinders = total / perTrack / heads;
    if (cylinders > kMostOldCylinders) return false;
    // 43 divides low cylinder counts from high ones even within the slack: 40 chosen and 48 found
    // differ by just 8 but lie on either side, so they do not match. A count of 43 itself passes
    // both tests.
    if (cylinders_ > kCylinderBoundary && cylinders < kCylinderBoundary) return false;
    if (cylinders_ < kCylinderBoundary && cylinders > kCylinderBoundary) return false;
    return std::abs(cylinders - cylinders_) <= kCylinderSlack;
}

// The diskette holds a DOS format, whose files are worth a question before they go.
bool TDiskFormatter::OldFormatIsUsable() const {
    if (!oldBootRead_ || oldBoot_[510] != kBootSignature0 || oldBoot_[511] != kBootSignature1) return false;
    const int perTrack = GetLittleEndian<std::uint16_t>(oldBoot_, kSectorsPerTrack);
    const int total = GetLittleEndian<std::uint16_t>(oldBoot_, kTotalSectors);
    const int heads = GetLittleEndian<std::uint16_t>(oldBoot_, kHeads);
    if (GetLittleEndian<std::uint16_t>(oldBoot_, kBytesPerSector) != kSectorBytes || total > kMostOldSectors) {
        return false;
    }
    if (heads < 1 || heads > 2 || perTrack == 0 || total / perTrack / heads >= 85) return false;
    const int spc = oldBoot_[kSectorsPerCluster];
    const int rootEntries = GetLittleEndian<std::uint16_t>(oldBoot_, kRootEntries);
    const int sectorsPerFat = GetLittleEndian<std::uint16_t>(oldBoot_, kSectorsPerFat);
    // Later steps count on these limits: OldFormatAllowsQuick and the quick layout divide by the
    // cluster size, and WriteSystemArea writes exactly kFatCopyCount tables in front of the root.
    return oldBoot_[kFatCopies] == kFatCopyCount && spc != 0 && spc < 9 && rootEntries <= 1024 && sectorsPerFat != 0;
}

// The format is usable, and its layout is one that a new FAT12 table and root can be laid into.
bool TDiskFormatter::OldFormatAllowsQuick() const {
    if (!OldFormatIsUsable()) return false;
    const int total = GetLittleEndian<std::uint16_t>(oldBoot_, kTotalSectors);
    const int spc = oldBoot_[kSectorsPerCluster];
    const int rootEntries = GetLittleEndian<std::uint16_t>(oldBoot_, kRootEntries);
    const int sectorsPerFat = GetLittleEndian<std::uint16_t>(oldBoot_, kSectorsPerFat);
    // A root that ends inside a sector is placed apart by different readers, and no drive takes such a disk.
    if (rootEntries % kEntriesPerSector != 0) return false;
    // The table that is kept is a FAT12 one: small clusters can make a diskette FAT16, which it would spoil.
    const int system = GetLittleEndian<std::uint16_t>(oldBoot_, kReservedSectors) + kFatCopyCount * sectorsPerFat +
                       CeilDiv(rootEntries * kEntryBytes, kSectorBytes);
    // With 2880 sectors, 1 of them reserved, tables of 9 sectors and 224 root entries, `system` is
    // 1 + 18 + 14 = 33 and 2847 clusters of 1 sector remain. The first test keeps the difference
    // above 0.
    return total > system && (total - system) / spc <= kMostFat12Clusters;
}

std::vector<std::string> TDiskFormatter::OldFiles() {
    std::vector<std::string> files;
    const int reserved = GetLittleEndian<std::uint16_t>(oldBoot_, kReservedSectors);
    const int root = oldBoot_[kFatCopies] * GetLittleEndian<std::uint16_t>(oldBoot_, kSectorsPerFat) + reserved;
    const int entries = GetLittleEndian<std::uint16_t>(oldBoot_, kRootEntries);
    std::vector<std::uint8_t> sector(kSectorBytes);
    // A sector is read at every 16th entry and serves the ones after it. A read that fails ends
    // the list, and the names found so far are still returned.
    for (int index = 0; index < entries; ++index) {
        if (index % (kSectorBytes / kEntryBytes) == 0 &&
            !drive_->ReadTrack(std::int64_t{root + index * kEntryBytes / kSectorBytes} * kSectorBytes, sector)) {
            break;
        }
        const std::uint8_t* entry =
            &sector[static_cast<std::size_t>(index % (kSectorBytes / kEntryBytes) * kEntryBytes)];
        if (entry[0] == 0) break;
        // Long-name entries have the attribute 0x0F, which includes the label bit, so they are
        // passed over along with the volume label.
        if (entry[0] == kErased || (entry[11] & kLabelAttr)) continue;
        std::string name(reinterpret_cast<const char*>(entry), 8);
        name += (entry[11] & kHiddenAttr) ? " \xB1" : "  ";
        name.append(reinterpret_cast<const char*>(entry) + 8, 3);
        if (!(entry[11] & kDirectoryAttr)) core::LowStr(name);
        files.push_back(std::move(name));
    }
    return files;
}

void TDiskFormatter::TakeExistingLayout() {
    // Bytes 11 to 27, from the sector size to the head count, come from the old sector; the loader
    // stays that of the template.
    std::copy(oldBoot_.begin() + kBytesPerSector, oldBoot_.begin() + kHeads + 2, boot_.begin() + kBytesPerSector);
    const int total = GetLittleEndian<std::uint16_t>(oldBoot_, kTotalSectors);
    heads_ = GetLittleEndian<std::uint16_t>(oldBoot_, kHeads);
    // heads_ must be set before this. Rounding up keeps a last cylinder that is only partly in
    // use: 2879 sectors at 36 a cylinder still give 80.
    cylinders_ = CeilDiv(total, sectorsPerTrack_ * heads_);
    media_ = oldBoot_[kMediaByte];
}

void TDiskFormatter::ChooseMedia() {
    parameters_ = ComputeDisketteParameters(type_ == 0 ? DriveKind::M288 : DriveKindFor(type_), kSectorBytes,
                                            sectorsPerTrack_, heads_, 0, cylinders_);
    if (geometry_.interleave > 0) parameters_.interleave = std::min(geometry_.interleave, 2);
    media_ = parameters_.media;
    if (heads_ == 1) {
        sectorsPerCluster_ = 1;
        rootEntries_ = 64;
    } else if (sectorsPerTrack_ > 14) {
        sectorsPerCluster_ = 1;
        rootEntries_ = 224;
    } else {
        sectorsPerCluster_ = 2;
        rootEntries_ = 112;
    }
    if (geometry_.clusterSize > 0) sectorsPerCluster_ = geometry_.clusterSize;
    // The root fills whole sectors.
    if (geometry_.rootEntries > 0) rootEntries_ = CeilDiv(geometry_.rootEntries, kEntriesPerSector) * kEntriesPerSector;
}

void TDiskFormatter::ComputeLayout() {
    // boot_ already holds the old fields from TakeExistingLayout, so the new tables and root land
    // where the old ones lay. OldFormatAllowsQuick has ruled out a partly filled root sector and a
    // cluster size of 0, which the divisions here need.
    if (mode_ == FormatMode::Quick) {
        sectorsPerCluster_ = boot_[kSectorsPerCluster];
        rootEntries_ = GetLittleEndian<std::uint16_t>(boot_, kRootEntries);
        sectorsPerFat_ = GetLittleEndian<std::uint16_t>(boot_, kSectorsPerFat);
        totalSectors_ = GetLittleEndian<std::uint16_t>(boot_, kTotalSectors);
        rootSectors_ = rootEntries_ * kEntryBytes / kSectorBytes;
        firstDataSector_ =
            GetLittleEndian<std::uint16_t>(boot_, kReservedSectors) + boot_[kFatCopies] * sectorsPerFat_ + rootSectors_;
        clusters_ = (totalSectors_ - firstDataSector_) / sectorsPerCluster_;
    } else {
        const int total = heads_ * sectorsPerTrack_ * cylinders_;
        rootSectors_ = rootEntries_ * kEntryBytes / kSectorBytes;
        // The table holds two reserved entries besides the clusters, and a FAT12 disk has fewer than 4085 clusters:
        // larger clusters until it does.
        for (;;) {
            const int data = total - kReservedCount - rootSectors_;
            // The size of the table depends on the number of clusters, and that number on the size
            // of the table, so `fat` grows until it suffices. With 2880 sectors and 14 for the
            // root, 1 table sector leaves 2863 clusters, which need 9; with 9 there are 2847,
            // which still need 9. `fat` never shrinks, so the loop ends.
            int fat = 1;
            for (;;) {
                const int clusters = (data - kFatCopyCount * fat) / sectorsPerCluster_;
                const int needed = CeilDiv(CeilDiv((clusters + 2) * 3, 2), kSectorBytes);
                if (needed <= fat) break;
                fat = needed;
            }
            sectorsPerFat_ = fat;
            firstDataSector_ = kReservedCount + kFatCopyCount * fat + rootSectors_;
            clusters_ = (total - firstDataSector_) / sectorsPerCluster_;
            if (clusters_ <= kMostFat12Clusters) break;
            // The table is then sized again from 1 sector, since fewer clusters need less of it:
            // 5760 sectors with a root of 14 give 5711 clusters of 1 sector, then 2863 of 2.
            sectorsPerCluster_ *= 2;
        }
        // Sectors that cannot fill a last cluster are left out: 5760 sectors with data from sector
        // 33 in clusters of 2 leave one over, so the boot sector says 5759.
        totalSectors_ = total - (total - firstDataSector_) % sectorsPerCluster_;
        PutLittleEndian<std::uint16_t>(boot_, kBytesPerSector, kSectorBytes);
        boot_[kSectorsPerCluster] = static_cast<std::uint8_t>(sectorsPerCluster_);
        PutLittleEndian<std::uint16_t>(boot_, kReservedSectors, kReservedCount);
        boot_[kFatCopies] = kFatCopyCount;
        PutLittleEndian<std::uint16_t>(boot_, kRootEntries, static_cast<std::uint16_t>(rootEntries_));
        PutLittleEndian<std::uint16_t>(boot_, kTotalSectors, static_cast<std::uint16_t>(totalSectors_));
        boot_[kMediaByte] = media_;
        PutLittleEndian<std::uint16_t>(boot_, kSectorsPerFat, static_cast<std::uint16_t>(sectorsPerFat_));
        PutLittleEndian<std::uint16_t>(boot_, kSectorsPerTrack, static_cast<std::uint16_t>(sectorsPerTrack_));
        PutLittleEndian<std::uint16_t>(boot_, kHeads, static_cast<std::uint16_t>(heads_));
    }
    totalBytes = std::int64_t{totalSectors_} * kSectorBytes;
    systemBytes = std::int64_t{firstDataSector_} * kSectorBytes;
    // The serial number and the label count only behind the extended signature, and disk checkers hold the boot
    // sector's label to the root's.
    boot_[kExtendedSignature] = kExtendedBootRecord;
    const std::string padded = ((label_.empty() ? std::string(kNoLabel) : label_) + std::string(11, ' ')).substr(0, 11);
    std::copy(padded.begin(), padded.end(), boot_.begin() + kVolumeLabel);
    // The loader reads the root and the system at these places.
    const int reserved = GetLittleEndian<std::uint16_t>(boot_, kReservedSectors);
    const int root = reserved + kFatCopyCount * sectorsPerFat_;
    // Sectors count from 1 within a track, cylinders and heads from 0: at 18 a track and 2 heads,
    // sector 19 becomes sector 2 of cylinder 0, head 1.
    const auto place = [this](int sector, std::size_t at, std::size_t cylinderAt, std::size_t headAt) {
        boot_[at] = static_cast<std::uint8_t>(sector % sectorsPerTrack_ + 1);
        boot_[cylinderAt] = static_cast<std::uint8_t>(sector / sectorsPerTrack_ / heads_);
        boot_[headAt] = static_cast<std::uint8_t>(sector / sectorsPerTrack_ % heads_);
    };
    place(root, kRootSector, kRootCylinder, kRootHead);
    place(firstDataSector_, kDataSector, kDataCylinder, kDataHead);
    boot_[kDataSectorNumber] = static_cast<std::uint8_t>(firstDataSector_);
    // Few sectors a track but many in all mean a high cylinder count: 9 a track takes the jump
    // with 1440 in all, but not with 720.
    if (sectorsPerTrack_ < kDoubleStepTracks && totalSectors_ > kDoubleStepTotal) boot_[kBootJump] = kDoubleStepJump;
    serialNumber = host::ToDosTime({host::TheClock().SinceEpoch() / host::kSecond});
    PutLittleEndian<std::uint32_t>(boot_, kSerialNumber, serialNumber);
}

bool TDiskFormatter::CheckStop() {
    if (!callbacks_.StopRequested()) return false;
    failure = FormatFailure::Stopped;
    return true;
}

bool TDiskFormatter::FormatTracks() {
    badBytes = 0;
    track_.assign(static_cast<std::size_t>(sectorsPerTrack_) * kSectorBytes, kFiller);
    // A fast format turns each track by four sectors; an optimised one turns each head and cylinder further on, so
    // that a drive finds the next sector coming up after a step.
    const bool optimize = options.Has(FormatOption::Optimize);
    // When optimising, 9 sectors a track give a head skew of 2 and a cylinder skew of 1, 12 give 2
    // and 2, and 18 give 1 and 2.
    const int headSkew = optimize ? (sectorsPerTrack_ < kFewSectorsForSkew ? 2 : 1) : geometry_.headSkew;
    const int cylinderSkew = optimize ? (sectorsPerTrack_ > kManySectorsForSkew ? 2 : 1) : geometry_.cylinderSkew;
    for (int cylinder = 0; cylinder < cylinders_; ++cylinder) {
        for (int head = 0; head < heads_; ++head) {
            tracksDone = heads_ * cylinder + head;
            sectorIds = SectorIds(sectorsPerTrack_, kSectorBytes, skew_, parameters_.interleave, cylinder, head);
            currentCylinder = cylinder;
            currentHead = head;
            operation = mode_ == FormatMode::Dos ? kFormatOperation : kVerifyOperation;
            callbacks_.ShowProgress();
            if (CheckStop()) return false;
            // Quick walks the tracks just to show progress and to let the user stop.
            if (mode_ == FormatMode::Quick) continue;
            if (mode_ != FormatMode::Dos) {
                // A track that reads back is left as it is.
                std::vector<std::uint8_t> read(track_.size());
                // Only the success of the read counts; the bytes are not compared, so old data
                // stay in the tracks that are kept.
                if (drive_->ReadTrack(TrackOffset(cylinder, head), read)) continue;
            }
            if (!FormatAndVerifyTrack(cylinder, head)) {
                // With `failure` still None the track was written but did not verify, so its bad
                // sectors are looked for. Any other value has already ended the format.
                if (failure != FormatFailure::None || !MarkBadSectors(cylinder, head)) return false;
            }
            skew_ = (skew_ + headSkew) % kSkewWrap;
        }
        skew_ = (skew_ + cylinderSkew) % kSkewWrap;
    }
    tracksDone = TotalTracks();
    callbacks_.ShowProgress();
    return true;
}

bool TDiskFormatter::FormatAndVerifyTrack(int cylinder, int head) {
    // Cylinder 0 holds the boot sector, which no bad mark can move elsewhere, so its tracks get
    // four tries and a lasting mismatch ends the format. Other cylinders get one try, and a
    // mismatch there is left to MarkBadSectors.
    const int attempts = cylinder == 0 ? kTrackZeroAttempts : 1;
    std::vector<std::uint8_t> read(track_.size());
    for (int attempt = 0; attempt < attempts; ++attempt) {
        operation = kFormatOperation;
        callbacks_.ShowProgress();
        // A write error ends the format at once; only a failed verify is tried again.
        if (const host::Status written = drive_->WriteTrack(TrackOffset(cylinder, head), track_); !written) {
            lastError = written.Error();
            failure = lastError == host::DosError::WriteProtected ? FormatFailure::WriteProtected
                                                                  : FormatFailure::WriteFailed;
            return false;
        }
        operation = kVerifyOperation;
        callbacks_.ShowProgress();
        if (drive_->ReadTrack(TrackOffset(cylinder, head), read) && read == track_) return true;
    }
    if (cylinder == 0) failure = FormatFailure::TrackZeroBad;
    return false;
}

void TDiskFormatter::MarkBad(std::int64_t sector) {
    if (sector < firstDataSector_) return;
    const auto cluster = static_cast<std::size_t>((sector - firstDataSector_) / sectorsPerCluster_ + 2);
    // Clusters count from 2, so the last is clusters_ + 1; the sectors left over behind it have no
    // entry to mark.
    if (cluster > static_cast<std::size_t>(clusters_) + 1) return;
    // An entry takes one and a half bytes: cluster 2 has byte 3 and the low half of byte 4,
    // cluster 3 the high half of byte 4 and byte 5. The neighbour's half of the shared byte is
    // kept.
    const std::size_t at = cluster * 3 / 2;
    if (cluster % 2 == 0) {
        fat_[at] = kBadCluster & 0xFF;
        fat_[at + 1] = static_cast<std::uint8_t>((fat_[at + 1] & 0xF0) | kBadCluster >> 8);
    } else {
        fat_[at] = static_cast<std::uint8_t>((fat_[at] & 0x0F) | (kBadCluster & 0x0F) << 4);
        fat_[at + 1] = kBadCluster >> 4;
    }
    badBytes += std::int64_t{sectorsPerCluster_} * kSectorBytes;
}

bool TDiskFormatter::MarkBadSectors(int cylinder, int head) {
    std::vector<std::uint8_t> sector(kSectorBytes);
    const std::int64_t first = (std::int64_t{cylinder} * heads_ + head) * sectorsPerTrack_;
    bool tested = false;
    bool found = false;
    // After a bad sector `s` also skips what is left of its cluster. At the first sector of a
    // 2-sector cluster the body adds 1 and the loop 1 more; at the second sector the body adds 0.
    for (int s = 0; s < sectorsPerTrack_; ++s) {
        const std::int64_t absolute = first + s;
        if (absolute < firstDataSector_) continue;
        // With MarkFullTrack the data sectors are marked without a test, and `tested` stays false
        // so that the check after the loop does not fail the track.
        if (!options.Has(FormatOption::MarkFullTrack)) {
            tested = true;
            if (drive_->ReadTrack(absolute * kSectorBytes, sector) &&
                std::ranges::all_of(sector, [](std::uint8_t b) { return b == kFiller; })) {
                continue;
            }
        }
        found = true;
        MarkBad(absolute);
        callbacks_.ShowProgress();
        // The rest of the cluster is bad with it.
        s += sectorsPerCluster_ - 1 - static_cast<int>((absolute - firstDataSector_) % sectorsPerCluster_);
    }
    // No bad sector to mark would leave a track that fails as a whole in use.
    if (tested && !found) {
        failure = FormatFailure::TrackFailsAsAWhole;
        return false;
    }
    return true;
}

bool TDiskFormatter::WriteSectors(std::int64_t first, std::span<const std::uint8_t> bytes) {
    if (const host::Status written = drive_->WriteTrack(first * kSectorBytes, bytes); !written) {
        lastError = written.Error();
        failure = FormatFailure::WriteFailed;
        return false;
    }
    return true;
}

bool TDiskFormatter::WriteSystemArea() {
    operation = kWriteOperation;
    callbacks_.ShowProgress();
    const int reserved = GetLittleEndian<std::uint16_t>(boot_, kReservedSectors);
    if (mode_ == FormatMode::Quick) {
        // The bad marks of the old table stay; every other cluster is free again.
        std::vector<std::uint8_t> old(fat_.size());
        // The old table must be read before the new one is written over it. FormatTracks tested
        // nothing in this mode, so these marks are all that is known of bad clusters.
        if (drive_->ReadTrack(std::int64_t{reserved} * kSectorBytes, old)) {
            for (int cluster = 2; cluster <= clusters_ + 1; ++cluster) {
                const std::size_t at = static_cast<std::size_t>(cluster) * 3 / 2;
                const int value =
                    cluster % 2 == 0 ? (old[at] | old[at + 1] << 8) & 0xFFF : (old[at] >> 4 | old[at + 1] << 4);
                // MarkBad takes a sector, so the cluster is turned into its first one: cluster 5,
                // with data from sector 33 in clusters of 2, becomes 3 * 2 + 33 = 39.
                if (value == kBadCluster) MarkBad(std::int64_t{cluster - 2} * sectorsPerCluster_ + firstDataSector_);
            }
        }
    }
    if (!WriteSectors(0, boot_)) return false;
    for (int copy = 0; copy < kFatCopyCount; ++copy) {
        if (!WriteSectors(reserved + copy * sectorsPerFat_, fat_)) return false;
    }
    // A first byte of 0 ends a directory, so a root of zeros is an empty one.
    std::vector<std::uint8_t> root(static_cast<std::size_t>(rootSectors_) * kSectorBytes, 0);
    if (!label_.empty()) {
        // DOS finds the label in the root; without the entry no listing would show it.
        const std::string padded = (label_ + std::string(11, ' ')).substr(0, 11);
        std::copy(padded.begin(), padded.end(), root.begin());
        root[11] = kLabelAttr;
        // The serial number is a packed DOS time, so its low word serves as the time of the entry
        // and its high word as the date.
        PutLittleEndian<std::uint16_t>(root, 22, static_cast<std::uint16_t>(serialNumber & 0xFFFF));
        PutLittleEndian<std::uint16_t>(root, 24, static_cast<std::uint16_t>(serialNumber >> 16));
    }
    return WriteSectors(reserved + kFatCopyCount * sectorsPerFat_, root);
}

}  // namespace disktools
