#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "panels/drives/drive.h"
#include "panels/tools/wired.h"

namespace panels {

// Archives and tape catalogues, as a file panel needs them.
class ArchiveTool {
public:
    virtual ~ArchiveTool() = default;

    // A drive on "C:\a.zip", or on a directory in it, "C:\a.zip:\dir". Null for a file that is neither kind.
    virtual std::unique_ptr<TDrive> OpenContainer(std::string_view path, int viewMode) = 0;
    // Where an archive drive stands, as "C:\a.zip:\dir".
    virtual std::string ArchivePathOf(const TDrive& archive) = 0;
    // False when the archive can no longer be read.
    virtual bool ReadArchiveDirectory(TDrive& archive) = 0;

    // Asks for a directory, and unpacks the whole archive into it.
    virtual void ExtractArchive(std::string_view path) = 0;
};

// Given to `ChangeDir`, it has an archive or tape drive take its present place again.
inline constexpr std::string_view kSamePlace{"\0", 1};

}  // namespace panels
