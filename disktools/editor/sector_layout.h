#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "core/files/fat_disk.h"

// How the sector editor lays out the bytes of a disk: directory entries as lines of fields, FAT entries as numbers,
// and the heading that names each sector. Pure functions over bytes, so that the view only moves a cursor.

namespace disktools {

inline constexpr int kDirEntryBytes = 32;

// The fields of a directory entry, in the order that Left and Right walk them.
enum class DirField : std::uint8_t {
    Name = 0,
    Extension,
    Size,
    Day,
    Month,
    Year,
    Hour,
    Minute,
    Cluster,
    Archive,
    Directory,
    Volume,
    System,
    Hidden,
    ReadOnly,
};
inline constexpr int kDirFieldCount = 15;

struct DirFieldPlace {
    int column;
    int width;
};
DirFieldPlace PlaceOf(DirField field);
// The field that holds a byte of the entry, and the first byte of a field, for switching views.
DirField FieldOfByte(int byte);
int FirstByteOf(DirField field);
// The attribute bit of fields Archive to ReadOnly; 0 for the others.
std::uint8_t AttributeBitOf(DirField field);

// One entry as a line of the directory view; an entry whose first byte is 0 ends the directory.
std::string DirectoryLine(std::span<const std::uint8_t, kDirEntryBytes> entry, std::string_view endText);
// The text that an input line for the field starts from.
std::string FieldText(std::span<const std::uint8_t, kDirEntryBytes> entry, DirField field);
// The limits of a numeric field; none for the name and the extension.
struct FieldRange {
    std::int64_t lowest;
    std::int64_t highest;
};
std::optional<FieldRange> RangeOf(DirField field, std::uint32_t maxCluster);
// Stores what was typed into the field; false, with nothing changed, when it is not a value the field can hold.
bool StoreField(std::span<std::uint8_t, kDirEntryBytes> entry, DirField field, std::string_view typed,
                std::uint32_t maxCluster);

// FAT entries: FAT12 packs two into each 3 bytes, FAT16 takes 2 bytes for each. `offset` is the entry's first byte in
// the area (a group's byte 0 or 1 for FAT12, an even byte for FAT16).
std::uint16_t FatEntryAt(std::span<const std::uint8_t> bytes, std::size_t offset, bool fat16);
void SetFatEntryAt(std::span<std::uint8_t> bytes, std::size_t offset, bool fat16, std::uint16_t value);
// "   <EOF>", "   <BAD>" or the number, 8 columns.
std::string FatEntryText(std::uint16_t value, const core::TFatDisk& disk);

// What a sector of the disk holds: "Sector 19, root directory".
struct SectorTexts {
    std::string sector, cluster, reserved, bootSector, rootDirectory, fatCopy, nthSuffix;
    std::string fatCopies[3];
};
std::string SectorDescription(const core::TFatDisk& disk, std::uint32_t sector, const SectorTexts& texts);

}  // namespace disktools
