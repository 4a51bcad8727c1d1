#pragma once

#include "tools/resc/bytes.h"
#include "tools/resc/catalog.h"
#include "tools/resc/source/statement.h"

namespace resc {

// The stored menu bar, from the options and the menus of a `menubar` declaration.
Bytes CompileMenuBar(Statement& declaration, const Catalog& catalog);

}  // namespace resc
