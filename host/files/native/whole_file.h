#pragma once

#include <cstdint>
#include <string>

#include "host/files/file.h"

namespace host {

// Opens the file that `OpenMode::CreateWhole` promises: a new file that takes its name only when `Close` succeeds.
//
// Until then it has no name at all where the file system allows (`O_TMPFILE`), so that a process killed midway leaves
// nothing behind; elsewhere it is a hidden ".qv-*.new" beside its place, noted as `UnfinishedWrite` notes scratch, so
// that the next start removes what a kill left. Closing links or renames it to its name, never over another file: a
// name that was taken meanwhile is `FileExists`, and the new file is gone.
//
// `Hidden` takes the second way wherever the first would do.
enum class WholeFileWay : std::uint8_t { Best, Hidden };
Result<FilePtr> OpenWhole(const std::string& hostPath, WholeFileWay way = WholeFileWay::Best);

}  // namespace host
