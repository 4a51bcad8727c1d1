#pragma once

#include <string>
#include <string_view>

#include "core/files/files.h"

// Small questions about files and drives, which answer false on any failure, and erasing without questions.

namespace core {

// Anything but a directory. The name may be a mask.
bool FileExists(std::string_view path);
// Anything at all, a plain file too; whoever needs a directory asks `IsDirectory`.
bool DirExists(std::string_view path);
// A directory, or a link to one.
bool IsDirectory(std::string_view path);
// A directory that can be entered and read.
bool DirUsable(std::string_view dir);
// The longest usable leading part of the path, with its separator; the path itself when there is none.
std::string NearestExistingDir(std::string_view path);

// Whether names on the path are 8.3 names alone: on an image drive for which long names are switched off, or off for
// all drives. A host directory has no names but its long ones, whatever the settings say.
bool ShortNamesOnly(std::string_view path);

// A mapped letter, or "*".
bool ValidDrive(char letter);
bool IsCdRomDrive(char letter);
char GetDriveLetter();
host::Status SelectDriveLetter(char letter);
// `ChDirEx` for a path that may lead into an archive, which is `InvalidName`.
host::Status ChDirPath(std::string_view path);

// The full form of a name that the user gave.
std::string ExpandPath(std::string_view name);
// Without a final separator, and without the current directory where it lies below that.
std::string RelativeLongPath(std::string_view path);
std::string RelativeShortPath(std::string_view path);

// For the program's own litter, where failure matters to nobody. `EraseFileEx` erases a read-only file too.
void EraseQuiet(std::string_view path);
// Gives a file that was begun private the mode of an ordinary new file, of the user and the mask.
void MakeOrdinary(host::File& file);
void EraseFileEx(std::string_view path);
void EraseIfInTempDir(std::string_view path);

}  // namespace core
