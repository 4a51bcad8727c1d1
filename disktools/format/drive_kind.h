#pragma once

#include <string_view>

#include "disktools/format/diskette_parameters.h"

namespace disktools {

// What a kind of diskette drive can format: the standard types from first to last (1 to 12), the one offered first,
// and the limits of a user-defined shape.
struct DriveKindInfo {
    std::string_view name;
    int firstType = 0;  // 0: none
    int lastType = 0;
    int defaultType = 0;
    int highestCylinder = 0;
    int mostSectorsPerTrack = 0;

    bool Offers(int type) const { return firstType != 0 && type >= firstType && type <= lastType; }
};

const DriveKindInfo& KindInfo(DriveKind kind);

// The kind of drive that A: or B: stands for. Its disk is an image file, so the kind is the common drive for the size
// and form of the image's present format (a 720K diskette sits in a 1.44M drive); a refused one of a standard size
// sits in the drive for that size, and a missing, empty or cut-short one in a 2.88M drive. A letter that maps no image
// is no diskette drive.
DriveKind DetectDriveType(char letter);

}  // namespace disktools
