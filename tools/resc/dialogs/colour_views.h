#pragma once

#include "tools/resc/dialogs/element.h"

namespace resc {

ElementPtr ReadColourMark(Statement& line, const Catalog& catalog);

}  // namespace resc
