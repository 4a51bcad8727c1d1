#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "disktools/format/diskette_parameters.h"

namespace disktools {

// The lists of the dialog of a user-defined format, in their order.
enum class UserList : std::uint8_t {
    KindA,
    KindB,
    BootLoader,
    RootEntries,
    ClusterSize,
    Cylinders,
    Heads,
    SectorsPerTrack,
    FirstCylinder,
    Interleave,
    StartSkew,
    HeadSkew,
    CylinderSkew,
    BytesPerSector,
};
inline constexpr std::size_t kUserListCount = 14;

// The numbers chosen in the lists, 0 where none was. A kind or loader list gives the position of its item.
struct UserValues {
    std::array<int, kUserListCount> values{};

    int operator[](UserList list) const { return values[static_cast<std::size_t>(list)]; }
    int& operator[](UserList list) { return values[static_cast<std::size_t>(list)]; }
};

// Runs the dialog of a user-defined format for drive `letter`, whose kind sets the lists' limits. The values take
// what the lists show when it ends, and the answer is true for OK.
bool RunUserTypeDialog(char letter, DriveKind kind, UserValues& values);

}  // namespace disktools
