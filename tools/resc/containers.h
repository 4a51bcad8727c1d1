#pragma once

#include <map>

#include "tools/resc/bytes.h"

namespace resc {

// The .LNG file: one string table, with an index record for each run of consecutive numbers. The texts come with their
// length bytes.
Bytes LanguageFile(const std::map<int, Bytes>& texts);

// The .DLG file: a count, the position of each entry, and the objects. An unused number leads to a null object.
Bytes DialogFile(const std::map<int, Bytes>& entries);

}  // namespace resc
