/*
 * Translates between the raw bytes of directory entries, FAT entries and sectors and the text that
 * shows them. A directory entry goes out whole through DirectoryLine or field by field through
 * FieldText, and typed text comes back through StoreField, which checks it before it changes a
 * byte. Columns, widths and attribute bits sit in tables indexed by DirField, so the tables and
 * that enum must keep the same order. The functions hold no state and work on the spans they are
 * given.
 */
#include "disktools/editor/sector_layout.h"

#include <algorithm>
#include <array>

#include "core/text/letter_case.h"
#include "core/text/numbers.h"
#include "core/text/strings.h"

namespace disktools {

namespace {

// Directory entry bytes.
constexpr int kNameBytes = 8;
constexpr int kExtensionAt = 8;
constexpr int kExtensionBytes = 3;
constexpr int kAttributeAt = 11;
constexpr int kTimeAt = 22;
constexpr int kDateAt = 24;
constexpr int kClusterAt = 26;
constexpr int kSizeAt = 28;
constexpr std::uint8_t kDirectoryBit = 0x10;

// Number fields cover the right-hand end of what DirectoryLine prints: the size text fills columns
// 12 to 22 and its field 13 to 22, the cluster text 39 to 46 and its field 41 to 46.
constexpr std::array<DirFieldPlace, kDirFieldCount> kPlaces{{
    {0, 8},
    {9, 3},
    {13, 10},
    {25, 2},
    {28, 2},
    {31, 2},
    {34, 2},
    {37, 2},
    {41, 6},
    {49, 3},
    {54, 3},
    {59, 3},
    {64, 3},
    {69, 3},
    {74, 3},
}};
// kAttributeNames runs in the same order, so that DirectoryLine can use one index for the bit, the
// name and the place.
constexpr std::array<std::uint8_t, kDirFieldCount> kAttributeBits{0, 0,    0,    0,    0,    0,    0,   0,
                                                                  0, 0x20, 0x10, 0x08, 0x04, 0x02, 0x01};
constexpr std::array<std::string_view, kDirFieldCount> kAttributeNames{"", "",    "",    "",    "",    "",    "",   "",
                                                                       "", "Arc", "Dir", "Vol", "Sys", "Hid", "R/O"};
// The last attribute starts at column 74 and is 3 wide, so 77 is the shortest line that holds
// every field.
constexpr int kLineWidth = 77;
constexpr int kSizeColumns = 11;
constexpr int kSizeFirstColumn = 12;
constexpr int kClusterColumns = 8;
constexpr int kClusterFirstColumn = 39;

// Two-digit years: 80 to 99 are of the 1900s, the rest of the 2000s, as far as a FAT date reaches.
constexpr int kCenturyPivot = 80;
constexpr int kFatEpoch = 1980;

std::uint16_t Word(std::span<const std::uint8_t> bytes, int at) {
    return static_cast<std::uint16_t>(bytes[static_cast<std::size_t>(at)] | bytes[static_cast<std::size_t>(at) + 1]
                                                                                << 8);
}

void PutWord(std::span<std::uint8_t> bytes, int at, std::uint16_t value) {
    bytes[static_cast<std::size_t>(at)] = static_cast<std::uint8_t>(value);
    bytes[static_cast<std::size_t>(at) + 1] = static_cast<std::uint8_t>(value >> 8);
}

std::uint32_t Long(std::span<const std::uint8_t> bytes, int at) {
    return std::uint32_t{Word(bytes, at)} | std::uint32_t{Word(bytes, at + 2)} << 16;
}

struct DateParts {
    int day, month, year, hour, minute;
};

// A FAT date packs the day into bits 0 to 4, the month into 5 to 8 and the years since 1980 above
// them: 0x5A2F is day 15, month 1, year 1980 + 45 = 2025. The time holds minutes in bits 5 to 10
// and hours above; its low five bits are left out. No range is checked, so a damaged entry can
// give month 0 or 15.
DateParts PartsOf(std::span<const std::uint8_t, kDirEntryBytes> entry) {
    const std::uint16_t date = Word(entry, kDateAt);
    const std::uint16_t time = Word(entry, kTimeAt);
    return {date & 0x1F, date >> 5 & 0x0F, kFatEpoch + (date >> 9), time >> 11, time >> 5 & 0x3F};
}

std::string Lettered(std::span<const std::uint8_t, kDirEntryBytes> entry, int at, int count) {
    std::string text(reinterpret_cast<const char*>(entry.data()) + at, static_cast<std::size_t>(count));
    // Directories keep their case as stored, which sets them apart from files in a line.
    if (!(entry[kAttributeAt] & kDirectoryBit)) core::LowStr(text);
    return text;
}

// Overwrites in place and cannot lengthen the line, so the text must fit between its column and
// the end.
void Place(std::string& line, int column, std::string_view text) {
    std::copy(text.begin(), text.end(), line.begin() + column);
}

}  // namespace

DirFieldPlace PlaceOf(DirField field) { return kPlaces[static_cast<std::size_t>(field)]; }

DirField FieldOfByte(int byte) {
    if (byte < kExtensionAt) return DirField::Name;
    if (byte < kAttributeAt) return DirField::Extension;
    if (byte == kAttributeAt) return DirField::Archive;
    // Any byte of the time or the date, 22 to 25, leads to Day, and FirstByteOf leads all five
    // date and time fields back to 22.
    if (byte >= kTimeAt && byte < kClusterAt) return DirField::Day;
    if (byte >= kClusterAt && byte < kSizeAt) return DirField::Cluster;
    if (byte >= kSizeAt && byte < kSizeAt + 2) return DirField::Size;
    return DirField::Name;
}

int FirstByteOf(DirField field) {
    switch (field) {
        case DirField::Name: return 0;
        case DirField::Extension: return kExtensionAt;
        case DirField::Size: return kSizeAt;
        case DirField::Cluster: return kClusterAt;
        case DirField::Day:
        case DirField::Month:
        case DirField::Year:
        case DirField::Hour:
        case DirField::Minute: return kTimeAt;
        default: return kAttributeAt;
    }
}

std::uint8_t AttributeBitOf(DirField field) { return kAttributeBits[static_cast<std::size_t>(field)]; }

std::string DirectoryLine(std::span<const std::uint8_t, kDirEntryBytes> entry, std::string_view endText) {
    if (entry[0] == 0) return std::string(endText);
    std::string line(kLineWidth, ' ');
    Place(line, 0, Lettered(entry, 0, kNameBytes));
    Place(line, kPlaces[1].column, Lettered(entry, kExtensionAt, kExtensionBytes));
    Place(line, kSizeFirstColumn, core::IntToStrWidth(Long(entry, kSizeAt), kSizeColumns));
    const DateParts parts = PartsOf(entry);
    Place(line, kPlaces[3].column,
          core::TwoDigitStr(parts.day) + '-' + core::TwoDigitStr(parts.month) + '-' +
              core::TwoDigitStr(parts.year % 100));
    Place(line, kPlaces[6].column, core::TwoDigitStr(parts.hour) + ':' + core::TwoDigitStr(parts.minute));
    std::string cluster = core::FormatSize(Word(entry, kClusterAt));
    Place(line, kClusterFirstColumn, core::PadLeft(cluster, kClusterColumns, ' '));
    for (std::size_t field = static_cast<std::size_t>(DirField::Archive); field < kDirFieldCount; ++field) {
        if (entry[kAttributeAt] & kAttributeBits[field]) Place(line, kPlaces[field].column, kAttributeNames[field]);
    }
    return line;
}

// Drops the padding that StoreField puts back, and gives numbers without the column padding of
// DirectoryLine. Attribute fields give an empty text.
std::string FieldText(std::span<const std::uint8_t, kDirEntryBytes> entry, DirField field) {
    const DateParts parts = PartsOf(entry);
    switch (field) {
        case DirField::Name: return core::TrimRightCopy(Lettered(entry, 0, kNameBytes));
        case DirField::Extension: return core::TrimRightCopy(Lettered(entry, kExtensionAt, kExtensionBytes));
        case DirField::Size: return core::IntToStr(Long(entry, kSizeAt));
        case DirField::Day: return core::IntToStr(parts.day);
        case DirField::Month: return core::IntToStr(parts.month);
        case DirField::Year: return core::TwoDigitStr(parts.year % 100);
        case DirField::Hour: return core::IntToStr(parts.hour);
        case DirField::Minute: return core::IntToStr(parts.minute);
        case DirField::Cluster: return core::IntToStr(Word(entry, kClusterAt));
        default: return {};
    }
}

std::optional<FieldRange> RangeOf(DirField field, std::uint32_t maxCluster) {
    switch (field) {
        case DirField::Size: return FieldRange{0, 2147483647};
        case DirField::Day: return FieldRange{1, 31};
        case DirField::Month: return FieldRange{1, 12};
        case DirField::Year: return FieldRange{0, 99};
        case DirField::Hour: return FieldRange{0, 23};
        case DirField::Minute: return FieldRange{0, 59};
        case DirField::Cluster: return FieldRange{0, maxCluster};
        // Attribute fields end here too, so StoreField refuses them; AttributeBitOf gives their
        // bit instead.
        default: return std::nullopt;
    }
}

bool StoreField(std::span<std::uint8_t, kDirEntryBytes> entry, DirField field, std::string_view typed,
                std::uint32_t maxCluster) {
    if (field == DirField::Name || field == DirField::Extension) {
        const int width = field == DirField::Name ? kNameBytes : kExtensionBytes;
        const std::string text = core::UpStrCopy(typed);
        // A text that is too long is refused, not cut. A shorter one is padded to the full width,
        // so that a name AB gets six spaces and no old letters stay behind it.
        if (std::ssize(text) > width) return false;
        const std::string padded = core::PadRight(text, width, ' ');
        std::copy(padded.begin(), padded.end(), entry.begin() + FirstByteOf(field));
        return true;
    }
    const std::optional<FieldRange> range = RangeOf(field, maxCluster);
    const std::optional<std::int64_t> value = core::ParseInt(core::TrimCopy(typed));
    // Compared as 64-bit values before the cast, so a negative or huge number cannot wrap into the
    // range. Text that is no number fails here too, while the entry is still unchanged.
    if (!range || !value || *value < range->lowest || *value > range->highest) return false;
    const auto number = static_cast<std::uint32_t>(*value);
    std::uint16_t date = Word(entry, kDateAt);
    std::uint16_t time = Word(entry, kTimeAt);
    switch (field) {
        case DirField::Size:
            PutWord(entry, kSizeAt, static_cast<std::uint16_t>(number));
            PutWord(entry, kSizeAt + 2, static_cast<std::uint16_t>(number >> 16));
            return true;
        case DirField::Cluster: PutWord(entry, kClusterAt, static_cast<std::uint16_t>(number)); return true;
        // Each case clears the bits of its own field and puts the number there, which the range
        // check has kept small enough to fit. Month 12 in 0x5A2F gives 0x5A0F | 0x180 = 0x5B8F,
        // with day and year as they were.
        case DirField::Day: date = static_cast<std::uint16_t>((date & ~0x1F) | number); break;
        case DirField::Month: date = static_cast<std::uint16_t>((date & ~0x1E0) | number << 5); break;
        case DirField::Year: {
            // 99 becomes 1999 and is stored as 19, 0 becomes 2000 and 20, 79 becomes 2079 and 99,
            // so no typed year falls before 1980.
            const int year = static_cast<int>(number) + (static_cast<int>(number) >= kCenturyPivot ? 1900 : 2000);
            date = static_cast<std::uint16_t>((date & 0x1FF) | (year - kFatEpoch) << 9);
            break;
        }
        case DirField::Hour: time = static_cast<std::uint16_t>((time & 0x7FF) | number << 11); break;
        case DirField::Minute: time = static_cast<std::uint16_t>((time & ~0x7E0) | number << 5); break;
        default: return false;
    }
    PutWord(entry, kDateAt, date);
    PutWord(entry, kTimeAt, time);
    return true;
}

// In FAT12 the entry at byte 0 of a group takes that byte and the low half of the next; the entry
// at byte 1 takes the high half and the last byte. F8 3F 12 holds 0xFF8 and 0x123.
std::uint16_t FatEntryAt(std::span<const std::uint8_t> bytes, std::size_t offset, bool fat16) {
    if (fat16) return static_cast<std::uint16_t>(bytes[offset] | bytes[offset + 1] << 8);
    const std::size_t group = offset - offset % 3;
    if (offset % 3 == 0) return static_cast<std::uint16_t>((bytes[group] | bytes[group + 1] << 8) & 0xFFF);
    return static_cast<std::uint16_t>(bytes[group + 2] << 4 | bytes[group + 1] >> 4);
}

void SetFatEntryAt(std::span<std::uint8_t> bytes, std::size_t offset, bool fat16, std::uint16_t value) {
    if (fat16) {
        bytes[offset] = static_cast<std::uint8_t>(value);
        bytes[offset + 1] = static_cast<std::uint8_t>(value >> 8);
        return;
    }
    // Each 12-bit entry shares a byte with its neighbour, whose half stays as it was.
    const std::size_t group = offset - offset % 3;
    // For an entry at byte 0, bits above the twelfth would spill into the neighbour's half of the
    // shared byte.
    value &= 0xFFF;
    if (offset % 3 == 0) {
        bytes[group] = static_cast<std::uint8_t>(value);
        bytes[group + 1] = static_cast<std::uint8_t>((bytes[group + 1] & 0xF0) | value >> 8);
    } else {
        bytes[group + 1] = static_cast<std::uint8_t>((bytes[group + 1] & 0x0F) | (value & 0x0F) << 4);
        bytes[group + 2] = static_cast<std::uint8_t>(value >> 4);
    }
}

std::string FatEntryText(std::uint16_t value, const core::TFatDisk& disk) {
    if (value >= disk.endMark) return "   <EOF>";
    if (disk.fat16 && value == disk.badMark) return "   <BAD>";
    return core::IntToStrWidth(value, 8);
}

// The tests climb the disk in order, and each relies on the ones before it. With 1 reserved
// sector, 2 tables of 9 sectors and data from sector 33 in clusters of 1, sector 10 lies in copy
// (10 - 1) / 9 + 1 = 2, sector 19 in the root, and sector 35 is cluster 35 - 33 + 2 = 4.
std::string SectorDescription(const core::TFatDisk& disk, std::uint32_t sector, const SectorTexts& texts) {
    std::string text = texts.sector + ' ' + core::IntToStr(sector) + ", ";
    if (sector == 0) return text + texts.bootSector;
    if (sector < disk.reservedSectors) return text + texts.reserved;
    const std::uint32_t fatEnd = disk.reservedSectors + std::uint32_t{disk.fatCount} * disk.sectorsPerFat;
    if (sector < fatEnd && disk.sectorsPerFat > 0) {
        const std::uint32_t copy = (sector - disk.reservedSectors) / disk.sectorsPerFat + 1;
        text += copy <= 3 ? texts.fatCopies[copy - 1] : core::IntToStr(copy) + texts.nthSuffix;
        return text + texts.fatCopy;
    }
    if (sector < disk.firstDataSector) return text + texts.rootDirectory;
    return text + texts.cluster + ' ' + core::IntToStr((sector - disk.firstDataSector) / disk.sectorsPerCluster + 2);
}

}  // namespace disktools
