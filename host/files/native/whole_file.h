#pragma once

#include <cstdint>
#include <string>

#include "host/files/file.h"

namespace host {

// Opens the file that `OpenMode::CreateWhole` promises: a new file that takes its name only when `Close` succeeds.
//
// Until then it has no name at all where the file system allows (`O_TMPFILE`), so that a process killed midway leaves
// nothing behind; elsewhere it is a hidden ".qv-*.new" beside its place, noted as `UnfinishedWrite` does, so that the
// start after a kill removes it. Closing links or renames it to its name, never over another file: a name that was
// taken meanwhile is `FileExists`, and the new file is gone.
//
// `Hidden` takes the second way wherever the first would do.
//
// `Replacing` lets it take the place of a file of that name, as `OpenMode::ReplaceWhole` promises. A file without a
// name is then first given a hidden one, noted in the same way, for a file cannot be linked over another.
enum class WholeFileWay : std::uint8_t { Best, Hidden };
enum class WholeFilePlace : std::uint8_t { Free, Replacing };
Result<FilePtr> OpenWhole(const std::string& hostPath, WholeFileWay way = WholeFileWay::Best,
                          WholeFilePlace place = WholeFilePlace::Free);

}  // namespace host
