#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "host/result.h"

namespace editor {

// Writes lines for the printer into a new spool file of the directory, $QV0001$.PRN or the first free number up to
// 1000. The file is made afresh, for its owner alone, so that nothing planted under such a name receives the text. Each
// line ends with CR LF; `formFeed` ends the whole with a new page.
host::Result<std::string> WriteSpoolFile(std::string_view directory, const std::vector<std::string>& lines,
                                         bool formFeed);

}  // namespace editor
