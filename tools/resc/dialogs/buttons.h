/*
 * Reads a single button or a group of buttons as one layout element.
 */
#pragma once

#include "tools/resc/dialogs/element.h"

namespace resc {

ElementPtr ReadButton(Statement& line, const Catalog& catalog);
ElementPtr ReadButtons(Statement& line, const Catalog& catalog);

}  // namespace resc
