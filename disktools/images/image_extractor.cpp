/*
 * Reads a FAT12 diskette image and writes its files out as a directory tree. ExtractDiskImage
 * opens the image, makes the target and runs one Extraction. Run first calls ReadBoot, which sets
 * the geometry and loads the table that the other methods rely on, then reads the root.
 * ExtractDirectory walks the entries, calling itself for directories and ExtractFile for files.
 * The walk ends at the first false, and the flags failed_ and cancelled_ tell why, a failure
 * outweighing a stop.
 */
#include "disktools/images/image_extractor.h"

#include <algorithm>
#include <array>
#include <optional>
#include <string>
#include <vector>

#include "core/files/file_utils.h"
#include "core/files/files.h"
#include "core/files/paths.h"
#include "core/streams/bytes.h"

namespace disktools {
namespace {

using core::GetLittleEndian;
using host::FilePtr;
using host::OpenMode;

constexpr std::size_t kHeaderBytes = 4096;
constexpr std::uint32_t kMaxFatBytes = 32768;
constexpr std::uint32_t kFat16MinClusters = 4085;
constexpr std::size_t kEntryBytes = 32;
constexpr std::size_t kBaseLength = 8;
constexpr std::size_t kNameLength = 11;

constexpr std::uint8_t kEndOfDirectory = 0x00;
constexpr std::uint8_t kErased = 0xE5;
// A first byte of 0xE5 marks an erased entry, so a name that really begins with that character is
// stored with 0x05 in its place.
constexpr std::uint8_t kErasedStandIn = 0x05;
constexpr std::uint8_t kLabelAttr = 0x08;
constexpr std::uint8_t kDirectoryAttr = 0x10;
constexpr std::uint8_t kArchiveOnly = 0x20;
constexpr std::uint8_t kKeptAttrs = 0x27;  // read-only, hidden, system and archive

enum EntryOffset : std::size_t { kAttr = 11, kTime = 22, kDate = 24, kCluster = 26, kSize = 28 };

// Where the boot sector lies behind the headers of two imaging programs: one that begins with "IM" and gives the
// header's kind in its byte 10, and one that begins with AAh, "X" to "Z" and F0h and gives the place in bytes 38-39.
std::int64_t BootOffset(std::span<const std::uint8_t> header) {
    constexpr std::size_t kImKind = 10, kAaOffset = 38;
    if (header.size() > kImKind && header[0] == 'I' && header[1] == 'M') {
        constexpr std::int64_t kKind2 = 7680, kKind4 = 9216, kOtherKinds = 4608;
        return header[kImKind] == 2 ? kKind2 : header[kImKind] == 4 ? kKind4 : kOtherKinds;
    }
    if (header.size() >= kAaOffset + 2 && header[0] == 0xAA && header[1] >= 'X' && header[1] <= 'Z' &&
        header[2] == 0xF0) {
        return GetLittleEndian<std::uint16_t>(header, kAaOffset);
    }
    return 0;
}

// The one name that a name of the image stands for below the target: separators, control bytes and the characters
// that DOS forbids in names become "_". None for "." and "..", and for a name of blanks.
std::optional<std::string> SafeName(std::string_view raw) {
    std::string name(raw.substr(0, raw.find_last_not_of(' ') + 1));
    for (char& c : name) {
        const bool control = static_cast<unsigned char>(c) < 0x20;
        if (control || std::string_view("\\/:*?\"<>|").find(c) != std::string_view::npos) c = '_';
    }
    // This second cut takes dots as well: "A:B." has become "A_B." and ends as "A_B". A name of
    // nothing but dots and blanks comes out empty, which is how ".." is refused.
    name.erase(name.find_last_not_of(". ") + 1);
    if (name.empty()) return std::nullopt;
    return name;
}

class Extraction {
public:
    Extraction(FilePtr image, std::string target, ExtractObserver& observer)
        : image_(std::move(image)), target_(std::move(target)), observer_(observer) {}

    ExtractOutcome Run();

private:
    bool Read(std::int64_t position, std::span<std::uint8_t> buffer);
    bool ReadBoot();
    std::uint32_t Next(std::uint32_t cluster) const;
    // The data clusters of a FAT are numbered from 2. This must hold before a number is given to
    // ClusterPosition or used as an index into visited_ or inFile_.
    bool IsCluster(std::uint32_t cluster) const { return cluster >= 2 && cluster <= lastCluster_; }
    // Needs a cluster of at least 2, because the subtraction is unsigned. With 512-byte sectors,
    // one per cluster, and data from sector 33, cluster 5 lies (33 + 3) * 512 = 18432 bytes past
    // offset_.
    std::int64_t ClusterPosition(std::uint32_t cluster) const {
        return offset_ +
               (std::int64_t{firstDataSector_} + std::int64_t{cluster - 2} * sectorsPerCluster_) * bytesPerSector_;
    }
    bool ReadDirectory(std::uint32_t cluster, std::vector<std::uint8_t>& bytes);
    std::optional<std::string> Label(const std::vector<std::uint8_t>& root);
    bool ExtractDirectory(const std::vector<std::uint8_t>& bytes, const std::vector<std::string>& path);
    bool ExtractFile(std::span<const std::uint8_t> entry, const std::vector<std::string>& path,
                     const std::string& name);
    bool MakeDirectories(const std::vector<std::string>& path, std::string& directory);
    // Records the failure and gives false, so that a caller can return it directly or put it
    // behind an ||.
    bool Fail() { return failed_ = true, false; }

    FilePtr image_;
    std::string target_;
    ExtractObserver& observer_;
    bool failed_ = false;
    bool cancelled_ = false;

    std::int64_t offset_ = 0;
    std::uint32_t bytesPerSector_ = 0;
    std::uint32_t sectorsPerCluster_ = 0;
    std::uint32_t reservedSectors_ = 0;
    std::uint32_t fatCount_ = 0;
    std::uint32_t rootEntries_ = 0;
    std::uint32_t rootSector_ = 0;
    std::uint32_t firstDataSector_ = 0;
    std::uint32_t lastCluster_ = 0;
    std::vector<std::uint8_t> fat_;
    std::vector<bool> visited_;  // directories already taken, so that a loop of them ends
    std::vector<bool> inFile_;   // the clusters of the file being copied
};

// A short read counts as a failure, so a truncated image is refused at the first piece it lacks.
bool Extraction::Read(std::int64_t position, std::span<std::uint8_t> buffer) {
    const auto count = image_->ReadAt(position, buffer);
    return count && *count == buffer.size();
}

bool Extraction::ReadBoot() {
    std::vector<std::uint8_t> header(kHeaderBytes, 0);
    const auto count = image_->ReadAt(0, header);
    if (!count) return false;
    // Unlike Read, the reads here accept a short image. Only the bytes really read are looked at,
    // so that the zero filling is not taken for part of a header.
    offset_ = BootOffset(std::span(header).first(*count));
    if (offset_ != 0) {
        // Cleared again, as a short second read would leave bytes of the first one in place. A
        // boot sector left at zeros fails the checks below.
        std::ranges::fill(header, 0);
        const auto again = image_->ReadAt(offset_, header);
        if (!again) return false;
    }
    // The BIOS parameter block.
    bytesPerSector_ = GetLittleEndian<std::uint16_t>(header, 0x0B);
    sectorsPerCluster_ = header[0x0D];
    reservedSectors_ = GetLittleEndian<std::uint16_t>(header, 0x0E);
    fatCount_ = header[0x10];
    rootEntries_ = GetLittleEndian<std::uint16_t>(header, 0x11);
    std::uint32_t totalSectors = GetLittleEndian<std::uint16_t>(header, 0x13);
    if (totalSectors == 0) totalSectors = GetLittleEndian<std::uint32_t>(header, 0x20);
    const std::uint32_t sectorsPerFat = GetLittleEndian<std::uint16_t>(header, 0x16);

    constexpr std::array kSectorSizes{128u, 256u, 512u, 1024u, 2048u, 4096u};
    if (std::ranges::find(kSectorSizes, bytesPerSector_) == kSectorSizes.end()) return false;
    if (fatCount_ < 1 || fatCount_ > 2 || sectorsPerCluster_ == 0 || reservedSectors_ == 0) return false;
    if (rootEntries_ == 0 || sectorsPerFat == 0) return false;
    const std::uint32_t fatBytes = sectorsPerFat * bytesPerSector_;
    if (fatBytes > kMaxFatBytes) return false;

    // A 1.44 MB diskette has 1 reserved sector, 2 tables of 9 sectors and 224 root entries of 32
    // bytes. Its root begins at sector 19 and takes 14, rounded up to whole sectors, so the data
    // begins at sector 33.
    rootSector_ = fatCount_ * sectorsPerFat + reservedSectors_;
    firstDataSector_ = rootSector_ + (rootEntries_ * kEntryBytes + bytesPerSector_ - 1) / bytesPerSector_;
    if (totalSectors <= firstDataSector_) return false;
    const std::uint32_t clusters = (totalSectors - firstDataSector_) / sectorsPerCluster_;
    // More clusters would make it FAT16, which a 12-bit reading of the table gets wrong; so would a table too small.
    if (clusters == 0 || clusters >= kFat16MinClusters || (clusters + 2) * 3 / 2 > fatBytes) return false;
    // Since numbering begins at 2, the last number is one above the count: 2847 clusters end at
    // 2848.
    lastCluster_ = clusters + 1;

    fat_.assign(fatBytes, 0);
    visited_.assign(std::size_t{lastCluster_} + 1, false);
    inFile_.assign(std::size_t{lastCluster_} + 1, false);
    // Only the first copy of the table is read; a second one matters just for the place of the
    // root.
    return Read(offset_ + std::int64_t{reservedSectors_} * bytesPerSector_, fat_);
}

// A link takes 12 bits, so two of them share three bytes. Cluster 4 reads the word at byte 6 and
// keeps its low 12 bits; cluster 5 reads the word at byte 7 and keeps its high 12 bits.
std::uint32_t Extraction::Next(std::uint32_t cluster) const {
    const std::uint16_t word = GetLittleEndian<std::uint16_t>(fat_, std::size_t{cluster} * 3 / 2);
    return cluster % 2 ? word >> 4 : word & 0xFFF;
}

// Cluster 0 stands for the root, which lies at a fixed place before the clusters and has no chain.
// Another directory is gathered whole, cluster by cluster, before its entries are looked at.
bool Extraction::ReadDirectory(std::uint32_t cluster, std::vector<std::uint8_t>& bytes) {
    if (cluster == 0) {
        bytes.assign(std::size_t{rootEntries_} * kEntryBytes, 0);
        return Read(offset_ + std::int64_t{rootSector_} * bytesPerSector_, bytes) || Fail();
    }
    const std::size_t clusterBytes = std::size_t{sectorsPerCluster_} * bytesPerSector_;
    bytes.clear();
    constexpr std::uint32_t kEndOfChain = 0xFF8;
    for (std::uint32_t current = cluster;; current = Next(current)) {
        // The end is tested before the range, because its marks lie above the highest cluster that
        // ReadBoot accepts and would count as damage.
        if (current >= kEndOfChain) return true;
        // A link out of the disk, to a free cluster, or into a directory already read is damage.
        if (!IsCluster(current) || visited_[current]) return Fail();
        visited_[current] = true;
        bytes.resize(bytes.size() + clusterBytes);
        if (!Read(ClusterPosition(current), std::span(bytes).last(clusterBytes))) return Fail();
    }
}

// Takes the first label in the root. The low four attribute bits must be the label bit alone, as
// the entries of long names have all four set.
std::optional<std::string> Extraction::Label(const std::vector<std::uint8_t>& root) {
    for (std::size_t at = 0; at + kEntryBytes <= root.size(); at += kEntryBytes) {
        const std::span<const std::uint8_t> entry(&root[at], kEntryBytes);
        if (entry[0] == kEndOfDirectory) break;
        if (entry[0] == kErased || (entry[kAttr] & 0x0F) != kLabelAttr) continue;
        return std::string(reinterpret_cast<const char*>(entry.data()), kNameLength);
    }
    return std::nullopt;
}

// Makes the directories on the way to one file, at the moment that file needs them. A directory of
// the image without files below it therefore leaves nothing in the target.
bool Extraction::MakeDirectories(const std::vector<std::string>& path, std::string& directory) {
    directory = target_;
    for (const std::string& name : path) {
        directory = core::MakePath(directory, name);
        const auto info = core::GetFileInfo(directory, host::Links::Keep);
        if (!info && info.Error() == host::DosError::FileNotFound && core::MkDirEx(directory)) continue;
        // A link here could lead anywhere, and so could a file that stands in the way.
        if (!info || info->kind != host::FileKind::Directory) return Fail();
    }
    return true;
}

bool Extraction::ExtractFile(std::span<const std::uint8_t> entry, const std::vector<std::string>& path,
                             const std::string& name) {
    observer_.ShowFile(name);
    std::string directory;
    if (!MakeDirectories(path, directory)) return false;
    const std::string final = core::MakePath(directory, name);

    std::string temporary;
    FilePtr output;
    // CreateNew refuses a name that exists, so a file already there is passed over: $QVX0.$$$
    // first, then $QVX1.$$$ and so on. Another error must end the search, which would otherwise
    // never finish.
    for (unsigned number = 0; !output; ++number) {
        temporary = core::MakePath(directory, "$QVX" + std::to_string(number) + ".$$$");
        auto created = core::OpenFile(temporary, OpenMode::CreateNew);
        if (!created && created.Error() != host::DosError::FileExists) return Fail();
        if (created) output = *std::move(created);
    }

    const std::size_t clusterBytes = std::size_t{sectorsPerCluster_} * bytesPerSector_;
    std::vector<std::uint8_t> buffer(clusterBytes);
    std::uint32_t remaining = GetLittleEndian<std::uint32_t>(entry, kSize);
    std::uint32_t cluster = GetLittleEndian<std::uint16_t>(entry, kCluster);
    bool copied = true;
    std::vector<std::uint32_t> taken;  // the file's clusters, each of which it may hold only once
    // The size drives the loop, not the chain: with clusters of 1024 bytes, a file of 2500 is
    // copied as 1024, 1024 and 452. A size of 0 reads nothing and still gives an empty file. A
    // chain that ends too early fails, because its end mark is not a valid cluster.
    for (; remaining > 0 && copied; cluster = Next(cluster)) {
        if (observer_.Cancelled()) cancelled_ = true;
        copied = !cancelled_ && IsCluster(cluster) && !inFile_[cluster];
        if (!copied) break;
        inFile_[cluster] = true;
        taken.push_back(cluster);
        const auto piece = std::span(buffer).first(std::min<std::size_t>(remaining, clusterBytes));
        copied = Read(ClusterPosition(cluster), piece) &&
                 output->WriteAt(GetLittleEndian<std::uint32_t>(entry, kSize) - remaining, piece);
        remaining -= static_cast<std::uint32_t>(piece.size());
    }
    for (const std::uint32_t each : taken) inFile_[each] = false;
    // Close stands first so that it runs after a failed copy too. The file has to be closed before
    // it is dated, renamed or erased by name.
    copied = output->Close() && copied;
    const std::uint32_t packed = std::uint32_t{GetLittleEndian<std::uint16_t>(entry, kDate)} << 16 |
                                 GetLittleEndian<std::uint16_t>(entry, kTime);
    copied = copied && core::SetFileTime(temporary, packed) && core::RenameOver(temporary, final);
    if (!copied) {
        core::EraseFileEx(temporary);
        return Fail();
    }
    const std::uint8_t attr = entry[kAttr] & kKeptAttrs;
    // The attributes come last, on the final name; 0x21, for example, sets read-only and archive.
    // If this fails, the finished file stays although the extraction ends as Failed.
    if (entry[kAttr] != kArchiveOnly && !core::SetFileAttr(final, host::FileAttrs::FromBits(attr))) return Fail();
    return true;
}

bool Extraction::ExtractDirectory(const std::vector<std::uint8_t>& bytes, const std::vector<std::string>& path) {
    for (std::size_t at = 0; at + kEntryBytes <= bytes.size(); at += kEntryBytes) {
        // A stop noticed here, between entries, sets only cancelled_. One noticed inside
        // ExtractFile sets failed_ as well, and Run then reports Failed.
        if (observer_.Cancelled()) return cancelled_ = true, false;
        const std::span<const std::uint8_t> entry(&bytes[at], kEntryBytes);
        if (entry[0] == kEndOfDirectory) return true;
        // The entries of long names carry the label bit too and are skipped with the labels, so
        // files come out under their short names.
        if (entry[0] == kErased || (entry[kAttr] & kLabelAttr)) continue;

        std::string raw(reinterpret_cast<const char*>(entry.data()), kNameLength);
        // This follows the test for erased entries, which must see the stored byte; before it, the
        // restored name would be skipped.
        if (static_cast<std::uint8_t>(raw[0]) == kErasedStandIn) raw[0] = static_cast<char>(kErased);
        std::string base = raw.substr(0, kBaseLength), extension = raw.substr(kBaseLength);
        base.erase(base.find_last_not_of(' ') + 1);
        extension.erase(extension.find_last_not_of(' ') + 1);
        // The entries "." and "..", and any other name of dots, lead out of the directory.
        if (base.starts_with('.')) continue;
        const auto name = SafeName(extension.empty() ? base : base + '.' + extension);
        if (!name) continue;

        if (entry[kAttr] & kDirectoryAttr) {
            std::vector<std::uint8_t> inside;
            if (!ReadDirectory(GetLittleEndian<std::uint16_t>(entry, kCluster), inside)) return false;
            std::vector<std::string> deeper = path;
            deeper.push_back(*name);
            if (!ExtractDirectory(inside, deeper)) return false;
        } else if (!ExtractFile(entry, path, *name)) {
            return false;
        }
    }
    return true;
}

ExtractOutcome Extraction::Run() {
    std::vector<std::uint8_t> root;
    if (!ReadBoot() || !ReadDirectory(0, root)) return ExtractOutcome::Failed;
    std::vector<std::string> path;
    if (const auto label = Label(root)) {
        const auto name = SafeName(*label);
        if (!name) return ExtractOutcome::Failed;
        path.push_back(*name);
    }
    // The result is not used, since false can mean a failure or a stop; the flags tell them apart.
    ExtractDirectory(root, path);
    if (failed_) return ExtractOutcome::Failed;
    return cancelled_ ? ExtractOutcome::Cancelled : ExtractOutcome::Done;
}

}  // namespace

ExtractOutcome ExtractDiskImage(std::string_view image, std::string_view target, ExtractObserver& observer) {
    auto file = core::OpenFile(image, OpenMode::Read);
    if (!file) return ExtractOutcome::Failed;
    std::string directory = target.empty() ? core::GetDirEx() : core::FExpandEx(target);
    if (directory.size() > 3 && directory.ends_with('\\')) directory.pop_back();
    // The target is made with every directory that it lacks, without asking.
    for (std::size_t end = directory.find('\\', 3);; end = directory.find('\\', end + 1)) {
        const std::string part = directory.substr(0, end);
        if (!core::DirExists(part) && !core::MkDirEx(part)) return ExtractOutcome::Failed;
        if (end == std::string::npos) break;
    }
    return Extraction(*std::move(file), directory, observer).Run();
}

}  // namespace disktools
