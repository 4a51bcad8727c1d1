#pragma once

#include "panels/tools/rename_tool.h"

namespace fileops {

// Renames a panel's current entry, in a dialog or in a line laid over its name.
class TRenameTool : public panels::RenameTool {
public:
    void RenameDialog(panels::TFilePanel& panel, panels::TFileRec& rec) override;
    void QuickRenameLong(panels::TFilePanel& panel, panels::TFileRec& rec) override;
    void QuickRenameShort(panels::TFilePanel& panel, panels::TFileRec& rec) override;
};

}  // namespace fileops
