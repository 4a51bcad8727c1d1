#pragma once

#include <sys/stat.h>

#include <array>
#include <string>

#include "host/files/file_info.h"
#include "host/result.h"

// What the kernel knows of a file, as the program sees it.

namespace host {

// A name within an open directory, a path with `AT_FDCWD`, or an open file itself with an empty name.
Result<FileInfo> StatAt(int directory, const char* name, Links links);

FileKind KindOf(mode_t mode);

// The directory that holds an absolute host path.
std::string ParentOf(const std::string& hostPath);

// Success when a system call returned 0, else what `errno` says.
Status Checked(int result);

// Access and modification time, as `utimensat` takes them.
using TimePair = std::array<timespec, 2>;
TimePair TimesOf(const FileInfo& original);
TimePair OnlyModified(FileTime time);

// Gives a file the owner and the group where allowed, and the mode. A set-ID bit is dropped with an owner or a group
// that could not be kept, for it would lend out another's rights. The file is named as for `StatAt`.
Status ApplyPermissions(int directory, const char* name, FileKind kind, const Permissions& permissions);

}  // namespace host
