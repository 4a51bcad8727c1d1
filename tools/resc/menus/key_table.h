#pragma once

#include "tools/resc/bytes.h"
#include "tools/resc/catalog.h"
#include "tools/resc/source/statement.h"

namespace resc {

// The stored table of a `keytable` declaration: a count, then for each line its command, two key codes, and two
// sequences of one or two control characters.
Bytes CompileKeyTable(Statement& declaration, const Catalog& catalog);

}  // namespace resc
