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

// How a record is like the current one, for selecting by likeness.
enum class Likeness { Name, OtherName, Extension, Group };

// Selects or unselects every record that is like the current one; with the cursor on ".." every record.
void SelectAlike(TFilePanel& panel, bool select, Likeness likeness);

// Takes the selected records, or with `currentOnly` or no selection the current one, off the panel; nothing is erased.
void TakeOutOfList(TFilePanel& panel, bool currentOnly);

}  // namespace panels
