#pragma once

#include <string>
#include <string_view>

#include "host/result.h"
#include "panels/records/file_rec.h"

namespace fileops {

struct RenameOutcome {
    host::Status renamed;
    host::Status descriptions;  // the line of the entry's description file, which follows its new name
};

// The name as typed, without blanks at its ends and without one trailing dot.
std::string TidyNewName(std::string_view typed);

// Renames an entry within its own directory, never over another file. On success the record takes the new name, and
// the description file of the entry's directory is rewritten only when the whole new file could be written.
RenameOutcome RenameEntry(panels::TFileRec& rec, std::string_view newName);

}  // namespace fileops
