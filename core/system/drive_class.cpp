#include "core/system/drive_class.h"

#include "host/files/drives.h"

namespace core {

DriveClass ClassifyDrive(int drive) {
    const host::Drives& drives = host::TheDrives();
    const auto volume = drives.VolumeOf(drive == 0 ? drives.CurrentDrive() : static_cast<char>('A' + drive - 1));
    if (!volume) return DriveClass::Invalid;
    const host::Result<host::VolumeInfo> info = volume->Describe({});
    if (!info) return DriveClass::Invalid;

    switch (info->kind) {
        case host::VolumeKind::Directory: return DriveClass::Fixed;
        case host::VolumeKind::Network: return DriveClass::Remote;
        case host::VolumeKind::CdRom: return DriveClass::CdRom;
        case host::VolumeKind::DisketteImage: return DriveClass::Removable;
        case host::VolumeKind::DiskImage: return DriveClass::DiskImage;
    }
    return DriveClass::Invalid;
}

}  // namespace core
