#pragma once

#include "tools/resc/dialogs/element.h"

namespace resc {

ElementPtr ReadColourMark(Statement& line, const Catalog& catalog);
ElementPtr ReadColourGroups(Statement& line, const Catalog& catalog);
ElementPtr ReadColourItems(Statement& line, const Catalog& catalog);
ElementPtr ReadSwatches(Statement& line, const Catalog& catalog);
ElementPtr ReadShades(Statement& line, const Catalog& catalog);
ElementPtr ReadSample(Statement& line, const Catalog& catalog);

// Adds the fields that the colour dialog stores beyond a plain dialog's, and makes the palette its only data.
void FinishColourDialog(const Location& where, DialogBuilder& dialog, Bytes& stored);

}  // namespace resc
