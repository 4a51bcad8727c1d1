/*
 * Turns lookups on paths, drives and volumes into plain answers, changes the current drive or
 * directory, and erases the program's own files. The work is done by the search, path and file
 * functions of the same layer, and a failed yes-or-no question comes out as false. Nothing is kept
 * here between calls: the current drive, the settings and the temporary directory are asked for
 * when needed.
 */
#include "core/files/file_utils.h"

#include "core/files/directories.h"
#include "core/files/drive_settings.h"
#include "core/files/paths.h"
#include "core/files/search.h"
#include "host/files/drives.h"

namespace core {
namespace {

bool Finds(std::string_view path, FileAttrs admitted) {
    LongSearchRec search;
    return static_cast<bool>(FindFirstEx(path, admitted, search));
}

// The separator in the prefix keeps C:\WORK from matching C:\WORKS\A.TXT, which comes back whole,
// while C:\WORK\A.TXT gives A.TXT. The directory itself gives an empty string.
std::string RelativeTo(std::string_view directory, std::string_view path) {
    const std::string bare = WithoutSeparator(path);
    if (bare == directory) return {};
    const std::string prefix = WithSeparator(directory);
    return bare.starts_with(prefix) ? bare.substr(prefix.size()) : bare;
}

}  // namespace

bool FileExists(std::string_view path) { return Finds(path, kAnyFile); }

bool DirExists(std::string_view path) { return Finds(WithoutSeparator(path), kAnyEntry); }

bool IsDirectory(std::string_view path) {
    const auto info = GetFileInfo(path);
    return info && info->kind == FileKind::Directory;
}

bool DirUsable(std::string_view dir) {
    const auto place = host::TheDrives().Resolve(dir);
    return place && place->volume->CanList(place->path);
}

std::string NearestExistingDir(std::string_view path) {
    const std::string full = WithSeparator(path);
    // Cuts a character at a time and tries the path wherever a separator ends it: for C:\A\B with
    // only C:\A present it tries C:\A\B\, then C:\A\. Below three characters no root is left.
    for (std::size_t length = full.size(); length >= std::string_view("C:\\").size(); --length) {
        if (IsSeparator(full[length - 1]) && DirUsable(full.substr(0, length))) return full.substr(0, length);
    }
    return std::string(path);
}

bool ShortNamesOnly(std::string_view path) {
    const DriveSettings& settings = GetDriveSettings();
    const char drive = HasDrive(path) ? path.front() : GetDriveLetter();
    if (settings.useLfn && !settings.DriveOptions(drive).Has(DriveOption::NoLongNames)) return false;
    // GetVolumeInfo goes to the nearest existing parent, so a name about to be made gets an answer
    // too.
    const auto volume = GetVolumeInfo(path);
    return volume && (volume->kind == host::VolumeKind::DisketteImage || volume->kind == host::VolumeKind::DiskImage);
}

bool ValidDrive(char letter) {
    const bool isLetter = (letter >= 'A' && letter <= 'Z') || (letter >= 'a' && letter <= 'z');
    return letter == '*' || (isLetter && host::TheDrives().VolumeOf(letter));
}

bool IsCdRomDrive(char letter) {
    const auto info = GetVolumeInfo(std::string{letter, ':', '\\'});
    return info && info->kind == host::VolumeKind::CdRom;
}

char GetDriveLetter() { return host::TheDrives().CurrentDrive(); }

host::Status SelectDriveLetter(char letter) { return host::TheDrives().SelectDrive(letter); }

host::Status ChDirPath(std::string_view path) {
    return HasColonAfterDrive(path) ? host::Status(DosError::InvalidName) : ChDirEx(path);
}

// Every directory that a panel can show has a drive letter here, so there is no network path to join the name to.
std::string ExpandPath(std::string_view name) { return FExpandEx(name); }

std::string RelativeLongPath(std::string_view path) { return RelativeTo(GetDirEx(), GetLongName(path)); }

std::string RelativeShortPath(std::string_view path) {
    return RelativeTo(GetShortName(GetDirEx()), GetShortName(path));
}

void MakeOrdinary(host::File& file) {
    if (auto made = file.Info()) {
        made->permissions.reset();
        made->attr = {};
        (void)file.SetMetadata(*made);
    }
}

void EraseQuiet(std::string_view path) { (void)EraseEx(path); }

void EraseFileEx(std::string_view path) { (void)EraseEx(path, host::EraseMode::EvenReadOnly); }

void EraseIfInTempDir(std::string_view path) {
    // Directories are compared as files, not as text, so another spelling of the temporary one
    // counts as well.
    if (IsSameFile(GetDirPart(FExpandEx(path)), Directories().temp)) EraseFileEx(path);
}

}  // namespace core
