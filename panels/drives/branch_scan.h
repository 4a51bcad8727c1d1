#pragma once

#include <string_view>

#include "panels/records/file_rec_list.h"

namespace panels {

struct ScannedBranch {
    TFileRecList files{SortMode::Group};
    bool incomplete = false;  // memory ran out
};

// Everything but the directories in and below a directory; after Esc, what was found until then. It follows no link,
// and tells the user of directories that it could not read.
ScannedBranch ScanBranch(std::string_view dir);

}  // namespace panels
