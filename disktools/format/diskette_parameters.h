#pragma once

#include <array>
#include <cstdint>
#include <vector>

// What a diskette controller is told for a format: the parameter table, the gap, the data rate and the order of the
// sectors on a track. An image file has no controller, so nothing reads these; they are the values that a real
// drive of the kind would be given, and the media byte comes from the same tables.

namespace disktools {

// The kinds of drive: 1 360K, 2 720K, 3 1.2M, 4 1.44M, 5 2.88M.
enum class DriveKind : std::uint8_t { None = 0, K360 = 1, K720 = 2, M12 = 3, M144 = 4, M288 = 5 };

enum class DataRate : std::uint8_t { Unchanged, Kbit300, Kbit500, Dasd360In1200, Dasd720 };

struct DisketteParameters {
    std::array<std::uint8_t, 11> table{0xDF, 0x02, 0x25, 0x02, 0x09, 0x1B, 0xFF, 0x02, 0xF6, 0x0F, 0x04};
    std::uint8_t media = 0xF0;
    DataRate rate = DataRate::Unchanged;
    int interleave = 1;  // 1: none, 2: every second sector

    std::uint8_t FormatGap() const { return table[7]; }
    std::uint8_t ReadGap() const { return table[5]; }
};

// The smallest kind of drive that offers a format type (1 to 12).
DriveKind DriveKindFor(int type);

DisketteParameters ComputeDisketteParameters(DriveKind kind, int bytesPerSector, int sectorsPerTrack, int heads,
                                             int firstCylinder, int cylinders);

// The address fields (cylinder, head, sector, size code) of a track's sectors in the order that they pass the head:
// turned by `skew` places, and with an interleave of 2 the odd sectors first.
std::vector<std::array<std::uint8_t, 4>> SectorIds(int sectorsPerTrack, int bytesPerSector, int skew, int interleave,
                                                   int cylinder, int head);

}  // namespace disktools
