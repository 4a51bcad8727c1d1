#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "disktools/format/boot_sector.h"
#include "disktools/format/diskette_parameters.h"
#include "host/files/image/diskette.h"
#include "host/flags.h"

namespace disktools {

// The diskette formats that the formatter offers.
struct FormatType {
    std::string_view sizeText;
    int cylinders;
    int sectorsPerTrack;
    int heads;
    std::string_view density;
};
inline constexpr std::array<FormatType, 12> kFormatTypes{{
    {" 160K", 40, 8, 1, "SS/SD"},
    {" 180K", 40, 9, 1, "SS/SD"},
    {" 320K", 40, 8, 2, "DS/DD"},
    {" 360K", 40, 9, 2, "DS/DD"},
    {" 400K", 40, 10, 2, "DS/DD"},
    {" 720K", 80, 9, 2, "DS/DD"},
    {" 800K", 80, 10, 2, "DS/DD"},
    {" 830K", 83, 10, 2, "DS/DD"},
    {" 1.2M", 80, 15, 2, "HD"},
    {"1.44M", 80, 18, 2, "HD"},
    {" 1.6M", 80, 20, 2, "HD"},
    {"2.88M", 80, 36, 2, "ED"},
}};

// The shape of a diskette: standard, or of the user's choosing. A cluster size or a root size of 0 is chosen to fit.
struct FormatGeometry {
    int cylinders = 80;
    int sectorsPerTrack = 18;
    int heads = 2;
    int clusterSize = 0;
    int rootEntries = 0;
    // The order of the sectors: the turn of the first track, the further turn for each head and each cylinder, and
    // an interleave of 1 or 2 (0 leaves it to the drive). An optimised format chooses the head and cylinder turns.
    int skew = 0;
    int headSkew = 0;
    int cylinderSkew = 0;
    int interleave = 0;
};
// The limits of a user-defined format, which a 2.88M drive sets.
inline constexpr int kMostCylinders = 84;
inline constexpr int kMostSectorsPerTrack = 38;

// What the formatter is busy with between the tracks; the caller shows it while it lasts.
enum class FormatPhase : std::uint8_t { None, Initialize, Analyzing, WritingSystemAreas };

enum class FormatMode : std::uint8_t { Fast = 0, Dos = 1, Safe = 2, Quick = 3 };

enum class FormatOption : std::uint8_t {
    NoAnalysis = 0x02,     // the old contents are neither looked at nor kept
    MarkFullTrack = 0x04,  // every sector of a track that fails is bad, untested
    Optimize = 0x08,       // the sectors of each head and cylinder start further round
};
using FormatOptions = host::Flags<FormatOption>;

// What the formatter tells and asks while it works; the format dialog answers.
class FormatCallbacks {
public:
    virtual ~FormatCallbacks() = default;

    virtual void ShowProgress() = 0;
    // True, once, when the user asked to stop; the callbacks ask whether to.
    virtual bool StopRequested() = 0;
    // The diskette holds these files: true when the user would rather keep them.
    virtual bool ConfirmOverwrite(const std::vector<std::string>& files) = 0;
    virtual void NoteDosFallback() = 0;
    // A new phase begins; `FormatPhase::None` ends the one shown.
    virtual void ShowPhase(FormatPhase phase) = 0;
};

// Why a run failed.
enum class FormatFailure : std::uint8_t {
    None,
    Stopped,
    WriteProtected,
    NotADiskette,        // the letter maps no image file that a diskette could be
    TrackZeroBad,        // cylinder 0 failed four times
    WriteFailed,         // the system area could not be written
    QuickNotAllowed,     // the disk holds no format that a quick format could keep
    TooLarge,            // the shape asks for more than the largest diskette holds
    TrackFailsAsAWhole,  // a track failed, yet each of its sectors passed alone
    Kept,                // the user kept the files on the disk
};

// Formats the diskette of drive A: or B: track by track, marks the clusters of bad sectors, and writes its boot
// sector, FATs and an empty root directory. On this machine the disk is the image file that the letter maps.
class TDiskFormatter {
public:
    TDiskFormatter(FormatCallbacks& callbacks, char letter, int type, FormatMode mode, std::string label);
    // A user-defined format.
    TDiskFormatter(FormatCallbacks& callbacks, char letter, const FormatGeometry& geometry, FormatMode mode,
                   std::string label);

    // True when the diskette was formatted; `failure` says why not.
    bool Run();

    // Set before `Run`.
    FormatOptions options;

    FormatFailure failure = FormatFailure::None;
    host::DosError lastError = host::DosError::None;

    // What the progress display shows.
    std::string_view operation;
    int currentCylinder = 0;
    int currentHead = 0;
    int tracksDone = 0;
    std::int64_t totalBytes = 0;
    std::int64_t systemBytes = 0;
    std::int64_t badBytes = 0;
    std::uint32_t serialNumber = 0;

    int TotalTracks() const { return cylinders_ * heads_; }
    FormatMode Mode() const { return mode_; }
    int SectorsPerTrack() const { return sectorsPerTrack_; }
    std::string_view Label() const { return label_; }
    // The layout, once computed.
    int SectorsPerCluster() const { return sectorsPerCluster_; }
    int RootEntries() const { return rootEntries_; }
    int SectorsPerFat() const { return sectorsPerFat_; }
    int Clusters() const { return clusters_; }
    std::uint8_t Media() const { return media_; }
    const std::array<std::uint8_t, kBootSectorBytes>& BootSector() const { return boot_; }
    // What a controller would have been told; an image has none.
    const DisketteParameters& Parameters() const { return parameters_; }
    std::vector<std::array<std::uint8_t, 4>> sectorIds;  // of the track being formatted

private:
    bool RunSteps();
    bool ReadOldBootSector();
    bool ExistingFormatMatches() const;
    bool OldFormatIsUsable() const;
    bool OldFormatAllowsQuick() const;
    std::vector<std::string> OldFiles();
    void TakeExistingLayout();
    void ChooseMedia();
    void ComputeLayout();
    bool FormatTracks();
    bool FormatAndVerifyTrack(int cylinder, int head);
    bool MarkBadSectors(int cylinder, int head);
    bool CheckStop();
    bool WriteSystemArea();
    bool WriteSectors(std::int64_t first, std::span<const std::uint8_t> bytes);
    void MarkBad(std::int64_t sector);
    std::int64_t TrackOffset(int cylinder, int head) const;

    FormatCallbacks& callbacks_;
    char letter_;
    int type_;  // 0 for a user-defined format
    FormatGeometry geometry_;
    FormatMode mode_;
    std::string label_;
    std::unique_ptr<host::DisketteDrive> drive_;

    int cylinders_ = 0;
    int heads_ = 0;
    int sectorsPerTrack_ = 0;
    int sectorsPerCluster_ = 0;
    int rootEntries_ = 0;
    int rootSectors_ = 0;
    int sectorsPerFat_ = 0;
    int firstDataSector_ = 0;
    int clusters_ = 0;
    int totalSectors_ = 0;
    std::uint8_t media_ = 0xF0;
    int skew_ = 0;  // the rotation of the sector order, which grows from track to track
    DisketteParameters parameters_;
    std::array<std::uint8_t, kBootSectorBytes> boot_{};
    std::array<std::uint8_t, kBootSectorBytes> oldBoot_{};
    bool oldBootRead_ = false;
    std::vector<std::uint8_t> fat_;
    std::vector<std::uint8_t> track_;
};

}  // namespace disktools
