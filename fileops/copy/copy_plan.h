#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "host/flags.h"

namespace fileops {

// What becomes of a file whose target exists.
enum class CopyMode : std::uint16_t { Overwrite, Append, Ask, Skip, Newer, Rename };

enum class CopyFlag : std::uint16_t {
    CheckSpace = 0x01,
    Verify = 0x02,
    Descriptions = 0x04,
    Move = 0x08,
    IgnoreSpace = 0x10,      // files that do not fit are skipped without a question
    NoTargetDir = 0x20,      // the target was typed without a directory
    SyncTargets = 0x40,      // each copy reaches the disk before the next begins
    ClearCdReadOnly = 0x80,  // copies from a CD-ROM can be written to
};
using CopyFlags = host::Flags<CopyFlag>;

enum class TargetKind : std::uint8_t { Directory, Device };

// The mask under which every file keeps its name.
inline constexpr std::string_view kSameNames = "*.*";

// Where a job's files are to go, and how.
struct CopyPlan {
    // A full path that ends in "\", or a device's name. Empty leaves each entry in its own directory.
    std::string targetDir;
    // A new name or a pattern for `core::WildRenameTarget`. It does not apply inside directories.
    std::string mask{kSameNames};
    CopyMode mode = CopyMode::Ask;
    CopyFlags flags;
    TargetKind kind = TargetKind::Directory;
    // The most bytes that one step moves before the job looks at the keyboard again; 0 leaves it to the job.
    std::int64_t stepLimit = 0;
};

}  // namespace fileops
