#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/time/dates.h"
#include "host/dos_error.h"

namespace tui {

// An item of the file dialog's lists.
struct FileEntry {
    // In the order of the lists.
    enum class Kind { Parent, File, Directory, Drive };

    Kind kind = Kind::File;
    std::string name;  // of a drive, its letter
    std::string shortName;
    std::int64_t size = 0;
    core::PackedTime time = 0;
};

struct FileListing {
    std::vector<FileEntry> files;
    std::vector<FileEntry> directories;  // and the drives
    host::DosError error = host::DosError::None;
};

// The files of a directory that match a mask, and every way out of it, both sorted. The ways up and to the drives are
// there even when the directory cannot be read.
FileListing ReadFileEntries(const std::string& directory, std::string_view mask);

// The full name that a typed one stands for. Where it has no name or no extension, the mask gives them.
std::string CompleteFileName(std::string_view typed, const std::string& directory, std::string_view mask);

// Whether a file of this full name exists or could be made.
bool ValidFileName(const std::string& path);

}  // namespace tui
