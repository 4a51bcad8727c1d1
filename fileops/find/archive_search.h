#pragma once

#include <cstdint>
#include <functional>
#include <string_view>

#include "core/time/dates.h"
#include "host/files/file_info.h"

namespace fileops {

struct ArchivedEntry {
    std::string_view path;  // inside the archive, as program text; "/" or "\" separates, and ends a directory's
    std::int64_t size = 0;
    core::PackedTime time = 0;
    host::FileAttrs attr;
};

// Lets a search look inside archives. Set through `panels::Wired`.
class ArchiveSearchTool {
public:
    virtual ~ArchiveSearchTool() = default;

    // Gives the entries to `visit` until that answers false. It shows nothing and runs no program: a file that is no
    // archive, or one that only its archiver can list, has no entries, and a damaged one has those before the damage.
    virtual void ReadEntries(std::string_view archive, const std::function<bool(const ArchivedEntry&)>& visit) = 0;
};

}  // namespace fileops
