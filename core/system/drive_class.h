#pragma once

#include <cstdint>

namespace core {

// The numbers pick a drive's text in the drive menu. The gaps are kinds of drive that this platform does not have.
enum class DriveClass : std::uint8_t {
    Invalid = 0,
    Fixed = 1,      // a host directory
    Removable = 2,  // a diskette image
    Remote = 3,
    CdRom = 4,
    DiskImage = 9,  // a FAT volume with the media byte of a hard disk
};

// 0 is the current drive, 1 is A:.
DriveClass ClassifyDrive(int drive);

}  // namespace core
