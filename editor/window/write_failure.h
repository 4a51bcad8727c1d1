#pragma once

#include <string_view>

#include "host/dos_error.h"

namespace editor {

// The message of a save that failed: a full disk says so, any other cause that the file cannot be written. Either way
// the file is as it was before the save.
void ShowWriteFailure(std::string_view name, host::DosError error);

}  // namespace editor
