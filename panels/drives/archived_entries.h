#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "panels/records/file_rec_list.h"
#include "panels/tools/copy_tool.h"
#include "panels/tools/unpack_tool.h"
#include "tui/resources/ids.h"

// The entries of a list that lie inside archives: their directory is like "C:\a.zip:\dir". Where an archiver has to
// run, the program is handed over, and these do not return.

namespace panels {

// Where an entry is unpacked for a look.
std::string ArchivedEntryCopy(const TFileRec& rec);

// Views an unpacked copy. Commands that would edit it do nothing.
void OpenArchivedEntry(const TFileRec& rec, tui::CommandId command);

// Asks where to, unless the preset says so, and unpacks them. The panel may be null.
void ExtractArchivedEntries(const TFileRecList& entries, tui::TView* panel, const CopyPreset& preset);

// The job that does that, with each archive's own directory for an empty target. Nothing when the user gives up, or
// has been told what is wrong. `direct` is for a target of the program's own (`UnpackRequest::direct`).
std::optional<host::Job> PlanExtraction(const TFileRecList& entries, UnpackAction action, std::string_view target,
                                        std::string password, bool direct = false);

}  // namespace panels
