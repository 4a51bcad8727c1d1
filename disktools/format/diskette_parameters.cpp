/*
 * Turns a diskette's shape into the values a controller needs, and lays out the sector IDs of one
 * track. A format type first picks a drive kind; the kind and the bytes per track then select a
 * gap table, which yields the format gap, the data rate and sometimes a media byte. The interleave
 * comes last, from a threshold that depends on the branch taken. No function keeps state, so calls
 * are independent.
 */
#include "disktools/format/diskette_parameters.h"

namespace disktools {

namespace {

constexpr std::uint8_t kPlainMedia = 0xF0;

// The gap shrinks as the sector count grows, since more sectors leave less room: 108 for 18
// sectors in kTableC, 1 for 22.
struct GapRow {
    int sectors;
    std::uint8_t gap;
    std::uint8_t media;
};

// By sectors per track.
constexpr std::array<GapRow, 7> kTableA{
    {{7, 97, 0xF0}, {8, 92, 0xF0}, {9, 80, 0xF0}, {10, 42, 0xF0}, {11, 33, 0xF0}, {12, 28, 0xF0}, {13, 2, 0xF0}}};
// These media bytes are for one head. A second head sets bit 0 later, so 8 sectors turn FEh into
// FFh and 9 turn FCh into FDh.
constexpr std::array<GapRow, 5> kTableB{{{7, 94, 0xF0}, {8, 88, 0xFE}, {9, 80, 0xFC}, {10, 40, 0xF0}, {11, 2, 0xF0}}};
constexpr std::array<GapRow, 6> kTableC{
    {{17, 115, 0xF0}, {18, 108, 0xF0}, {19, 41, 0xF0}, {20, 37, 0xF0}, {21, 11, 0xF0}, {22, 1, 0xF0}}};
constexpr std::array<GapRow, 5> kTableD{
    {{14, 89, 0xF0}, {15, 84, 0xF9}, {16, 35, 0xF0}, {17, 30, 0xF0}, {18, 2, 0xF0}}};

constexpr std::uint8_t kSizeCodeAt = 3;
constexpr std::uint8_t kLastSectorAt = 4;
constexpr std::uint8_t kReadGapAt = 5;
constexpr std::uint8_t kFormatGapAt = 7;
constexpr std::uint8_t kWideReadGap = 0x2A;

template <std::size_t N>
const GapRow* Row(const std::array<GapRow, N>& table, int sectors) {
    for (const GapRow& row : table) {
        if (row.sectors == sectors) return &row;
    }
    // A missing row is normal for unusual sector counts, so callers must have a fallback gap.
    return nullptr;
}

// Code n stands for 128 << n bytes; 512 and any unlisted size give 2.
std::uint8_t SizeCode(int bytesPerSector) {
    switch (bytesPerSector) {
        case 128: return 0;
        case 256: return 1;
        case 1024: return 3;
        default: return 2;
    }
}

}  // namespace

// Types count from 1 in the order of kFormatTypes, so the bounds here must move with that table:
// type 9 is 1.2M, type 12 is 2.88M.
DriveKind DriveKindFor(int type) {
    if (type <= 5) return DriveKind::K360;
    if (type <= 8) return DriveKind::K720;
    if (type == 9) return DriveKind::M12;
    if (type <= 11) return DriveKind::M144;
    return DriveKind::M288;
}

DisketteParameters ComputeDisketteParameters(DriveKind kind, int bytesPerSector, int sectorsPerTrack, int heads,
                                             int firstCylinder, int cylinders) {
    DisketteParameters p;
    // A reference into the table, so each branch below writes the format gap in place.
    std::uint8_t& gap = p.table[kFormatGapAt];
    p.table[kSizeCodeAt] = SizeCode(bytesPerSector);
    p.table[kLastSectorAt] = static_cast<std::uint8_t>(sectorsPerTrack);
    p.table[kReadGapAt] = 0x1B;
    const int trackBytes = bytesPerSector * sectorsPerTrack;
    int threshold = 9;
    switch (kind) {
        case DriveKind::K360:
            if (const GapRow* row = Row(kTableB, sectorsPerTrack)) {
                gap = row->gap;
                p.media = row->media;
            } else {
                gap = sectorsPerTrack < 7 ? 94 : 2;
            }
            p.table[kReadGapAt] = kWideReadGap;
            break;
        case DriveKind::M144:
            // 6656 bytes is 13 sectors of 512, the last row of kTableA; 14 such sectors already
            // take the high rate.
            if (trackBytes > 6656) {
                const GapRow* row = Row(kTableC, sectorsPerTrack);
                // Fewer sectors than the table knows leave room for its widest gap.
                gap = row ? row->gap : kTableC.front().gap;
                p.rate = DataRate::Kbit500;
                threshold = 20;
            } else {
                const GapRow* row = Row(kTableA, sectorsPerTrack);
                gap = row ? row->gap : sectorsPerTrack < 7 ? 97 : 2;
                p.rate = sectorsPerTrack > 10 ? DataRate::Kbit300 : DataRate::Dasd720;
                if (p.rate == DataRate::Kbit300) p.table[kReadGapAt] = kWideReadGap;
            }
            break;
        case DriveKind::K720:
        case DriveKind::M12:
            // 5632 bytes is 11 sectors of 512, where kTableB ends.
            if (trackBytes > 5632) {
                const GapRow* row = Row(kTableD, sectorsPerTrack);
                gap = row ? row->gap : kTableD.front().gap;
                p.media = row ? row->media : kPlainMedia;
                p.rate = DataRate::Kbit500;
                threshold = 15;
            } else {
                gap = 2;
                if (const GapRow* row = Row(kTableB, sectorsPerTrack)) {
                    gap = row->gap;
                    p.media = row->media;
                }
                // The sum is the end of the cylinder range: 0 + 40 stays at the 360K rate, 0 + 80
                // does not.
                p.rate = firstCylinder + cylinders > 43 ? DataRate::Kbit300 : DataRate::Dasd360In1200;
                p.table[kReadGapAt] = kWideReadGap;
            }
            break;
        case DriveKind::M288:
        case DriveKind::None: threshold = 36; break;
    }
    // A one-sided or two-sided mark, where the byte has room for it; F0h stands for any other format.
    if (sectorsPerTrack < 10 && p.media != kPlainMedia) p.media |= static_cast<std::uint8_t>(heads - 1);
    // A track at the threshold keeps its sectors in sequence: on a 1.44M drive 20 sectors give 1,
    // 21 give 2.
    p.interleave = threshold < sectorsPerTrack ? 2 : 1;
    return p;
}

std::vector<std::array<std::uint8_t, 4>> SectorIds(int sectorsPerTrack, int bytesPerSector, int skew, int interleave,
                                                   int cylinder, int head) {
    std::vector<std::array<std::uint8_t, 4>> ids(static_cast<std::size_t>(sectorsPerTrack),
                                                 {0xFF, 0, 0, SizeCode(bytesPerSector)});
    int place = 0;
    for (int sector = 1; sector <= sectorsPerTrack; ++sector) {
        // The remainder of a negative number is negative in C++, hence the second modulo: place 0
        // with skew 2 of 9 sectors gives -2, then slot 7. A skew below 2 turns nothing.
        const int turned = skew >= 2 ? ((place - skew) % sectorsPerTrack + sectorsPerTrack) % sectorsPerTrack : place;
        auto& id = ids[static_cast<std::size_t>(turned)];
        id = {static_cast<std::uint8_t>(cylinder), static_cast<std::uint8_t>(head), static_cast<std::uint8_t>(sector),
              SizeCode(bytesPerSector)};
        place += interleave >= 2 ? 2 : 1;
        // With interleave 2 the first pass fills the even places and the second the odd ones: 9
        // sectors go to 0, 2, 4, 6, 8, 1, 3, 5, 7, so no slot is hit twice.
        if (place >= sectorsPerTrack) place = 1;
    }
    return ids;
}

}  // namespace disktools
