#pragma once

#include "panels/records/file_rec.h"
#include "panels/tools/wired.h"

namespace panels {

class TFilePanel;

// Each renames the panel's current file, and gives the record its new name so that the cursor follows.
class RenameTool {
public:
    virtual ~RenameTool() = default;

    virtual void RenameDialog(TFilePanel& panel, TFileRec& rec) = 0;
    // In a line over the record's own cell.
    virtual void QuickRenameLong(TFilePanel& panel, TFileRec& rec) = 0;
    virtual void QuickRenameShort(TFilePanel& panel, TFileRec& rec) = 0;
};

}  // namespace panels
