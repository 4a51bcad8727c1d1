#pragma once

#include <string>

#include "host/files/file.h"

namespace host {

// Opens the file that `OpenMode::CreateScratch` promises: a new private file, noted from before it is made until it is
// dropped, so that the next start removes it when its writer was killed before it put the file in place.
Result<FilePtr> OpenScratch(const std::string& hostPath);

}  // namespace host
