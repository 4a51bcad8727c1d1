#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "host/result.h"

namespace editor {

// Told the number of lines written so far before each line; false stops the writing.
using SpoolProgress = std::function<bool(std::size_t written, std::size_t total)>;

// Writes lines for the printer into a new spool file of the directory, $QV0001$.PRN or the first free number up to
// 1000. The file is made afresh, for its owner alone, so that nothing planted under such a name receives the text. Each
// line ends with CR LF; `formFeed` ends the whole with a new page. Stopped by `progress`, it leaves no file behind and
// gives an empty name.
host::Result<std::string> WriteSpoolFile(std::string_view directory, const std::vector<std::string>& lines,
                                         bool formFeed, const SpoolProgress& progress = {});

}  // namespace editor
