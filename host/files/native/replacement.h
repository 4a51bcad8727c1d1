#pragma once

#include <string>

#include "host/files/file.h"

namespace host {

// Opens the file that `OpenMode::Replace` promises, following links.
//
// The new contents go to a sibling, which `Close` syncs and renames over the old file, with its mode, owner and
// extended attributes. Where that would change more than the contents (a hard link, an owner that cannot be kept) or is
// not allowed (the directory is not writable), `Close` keeps a synced copy of the old contents, writes the new ones in
// place, and puts the old ones back should that fail. Should even that fail, or the program stop midway, the copy
// stays, as ".qv-*.old" beside the file or in the temporary directory, and `FinishUnfinishedWrites` finds it.
Result<FilePtr> OpenReplacement(const std::string& hostPath);

}  // namespace host
