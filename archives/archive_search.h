#pragma once

#include "fileops/find/archive_search.h"

namespace archives {

// What find files reads of archives: every format that Korvalith reads itself.
class TArchiveSearch : public fileops::ArchiveSearchTool {
public:
    void ReadEntries(std::string_view archive,
                     const std::function<bool(const fileops::ArchivedEntry&)>& visit) override;
};

}  // namespace archives
