/*
 * Declares the readers for typed input, which ReadElement picks by the keywords input, field,
 * number and hex.
 */
#pragma once

#include "tools/resc/dialogs/element.h"

namespace resc {

ElementPtr ReadInput(Statement& line, const Catalog& catalog);
ElementPtr ReadField(Statement& line, const Catalog& catalog);
ElementPtr ReadNumber(Statement& line, const Catalog& catalog);
ElementPtr ReadHexEditor(Statement& line, const Catalog& catalog);

}  // namespace resc
