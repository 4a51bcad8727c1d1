/*
 * Passes files to the wired copy tool, if there is one, and keeps the single preset that all
 * callers share.
 */
#include "panels/tools/copy_tool.h"

#include "resources/panels/drives.h"
#include "tui/program/program.h"

namespace panels {

CopyPreset& GetCopyPreset() {
    static CopyPreset preset;
    return preset;
}

void CopyFileCollection(const TFileRecList& files, tui::TView* panel, bool move, CopySource source) {
    CopyTool* tool = Wired<CopyTool>();
    if (!tool) return;
    // The broadcast goes out only when the setting is on.
    const bool reflect =
        app::GetPanelSettings().reflectCopyDirection && tui::Broadcast(tui::Desktop(), Cmd::IsRightPanel, panel);
    tool->CopyFileCollection({files, panel, move, source, reflect});
}

}  // namespace panels
