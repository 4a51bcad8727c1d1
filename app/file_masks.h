#pragma once

#include <array>

#include "app/settings/file_groups.h"
#include "core/files/masks.h"

namespace app {

// The extension masks, ready for matching.
struct FileMasks {
    core::PreparedMaskList executables;    // besides what the host itself marks as executable
    core::PreparedMaskList maybeArchives;  // self-extracting programs and mail packets
    std::array<core::PreparedMaskList, kFileTypeGroupCount> groups;

    const core::PreparedMaskList& Of(FileTypeGroup group) const { return groups[static_cast<std::size_t>(group)]; }
};

// They follow the settings. Fetch them once for a directory rather than once for a file.
const FileMasks& GetFileMasks();

}  // namespace app
