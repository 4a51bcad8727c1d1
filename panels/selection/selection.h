#pragma once

#include "panels/records/file_rec_list.h"

namespace panels {

class TFilePanel;

// What an operation is to work on, in the panel's order: the selected records, else the current one. With the cursor on
// ".." that is every record. Empty when there is nothing.
TFileRecList CollectFiles(const TFilePanel& panel, bool currentOnly = false);

// Asks for a mask, and selects or unselects what matches it. `invert` presets the dialog's box. False when cancelled.
bool SelectByMask(TFilePanel& panel, bool select, bool invert = false);

void InvertSelection(TFilePanel& panel, bool withDirectories);

}  // namespace panels
