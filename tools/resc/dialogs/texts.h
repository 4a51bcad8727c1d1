/*
 * Declares the readers that make a text, parameter text or label from a statement.
 */
#pragma once

#include "tools/resc/dialogs/element.h"

namespace resc {

ElementPtr ReadText(Statement& line, const Catalog& catalog);
ElementPtr ReadParam(Statement& line, const Catalog& catalog);
ElementPtr ReadLabel(Statement& line, const Catalog& catalog);

}  // namespace resc
