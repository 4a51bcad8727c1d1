#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "host/files/volume.h"
#include "host/result.h"

// The operations on files and directories, by DOS path. A relative path starts at the current directory.
//
// Names are exact in case. A full path of more than 255 characters is `NameTooLong`, and a name with a wildcard or
// another forbidden character `InvalidName`. Erasing and renaming act on a symbolic link itself.

namespace core {

using host::DirEntry;
using host::DosError;
using host::FileAttr;
using host::FileAttrs;
using host::FileInfo;
using host::FileKind;
using host::FilePtr;
using host::Links;
using host::OpenMode;

host::Result<FilePtr> OpenFile(std::string_view path, OpenMode mode);
host::Result<FileInfo> GetFileInfo(std::string_view path, Links links = Links::Follow);
// ".." comes first, except at a root. A directory that cannot be read is an error.
host::Result<host::Listing> ListDirectory(std::string_view directory, host::ListDetail detail = host::ListDetail::Full);

// A whole file at once. Saving replaces the contents safely: when it fails, the old ones are still there.
host::Result<std::string> LoadFile(std::string_view path);
host::Status SaveFile(std::string_view path, std::string_view contents);

// A read-only file is `AccessDenied`, unless the mode says otherwise, which also saves a system call.
host::Status EraseEx(std::string_view path, host::EraseMode mode = host::EraseMode::SpareReadOnly);
// Answers `FileExists` rather than replace anything. Both may answer `OtherFileSystem`, also within a drive.
host::Status RenameEx(std::string_view path, std::string_view newPath);
// Puts a file in another's place in one step.
host::Status RenameOver(std::string_view path, std::string_view newPath);

host::Result<FileAttrs> GetFileAttr(std::string_view path);
// A host drive keeps only `ReadOnly`.
host::Status SetFileAttr(std::string_view path, FileAttrs attr);
// The packed DOS date and time of the last change.
host::Result<std::uint32_t> GetFileTime(std::string_view path);
host::Status SetFileTime(std::string_view path, std::uint32_t packed);
// Gives a copied directory or link the original's mode, times and owner. Files have `File::SetMetadata`.
host::Status SetMetadata(std::string_view path, const FileInfo& original);

// What a symbolic link holds, in the host's bytes.
host::Result<std::string> ReadLinkEx(std::string_view link);
// Makes a new symbolic link with the contents, time and owner of another.
host::Status CopyLink(std::string_view link, std::string_view newPath);

// `FileExists` when the name is taken, by whatever.
host::Status MkDirEx(std::string_view path);
// `AccessDenied` when the directory is not empty.
host::Status RmDirEx(std::string_view path);
// Selects the drive too.
host::Status ChDirEx(std::string_view path);
// The current directory of a drive (0 the current one, 1 A:), as "C:\" or "C:\dir".
std::string GetDirEx(int drive = 0);

// The full form of a path, by its text alone. It is never cut: one that is too long fails where it is used.
std::string FExpandEx(std::string_view path);
// The path in 8.3 or in long names; unchanged on a host drive and when there is no such file.
std::string GetShortName(std::string_view path);
std::string GetLongName(std::string_view path);

// Free space and the like, of the file system that holds the path or, until it exists, its nearest parent.
host::Result<host::VolumeInfo> GetVolumeInfo(std::string_view path);

// By identity, not by text. A path that leads nowhere is the same as no other.
bool IsSameFile(std::string_view first, std::string_view second, Links links = Links::Follow);
// Whether a path, which need not exist yet, is the directory or lies below it, whatever links and drives lead there.
bool IsInside(std::string_view path, std::string_view directory);

// Whether the host can start the file: it is executable, and ELF or a "#!" script.
bool IsRunnable(std::string_view path);

// The full path with each name that does not exist exchanged for the only one that differs just in case, if there is
// one. This is for the program's own files and for typed directories, never for a name from a listing.
std::string MatchCase(std::string_view path);

// The absolute path in the host's bytes, for other programs; `InvalidDrive` for a file that they cannot reach.
host::Result<std::string> HostPathOf(std::string_view path);

}  // namespace core
