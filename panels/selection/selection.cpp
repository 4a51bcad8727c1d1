#include "panels/selection/selection.h"

#include "app/settings/panel_settings.h"
#include "core/system/memory.h"
#include "panels/descriptions/descriptions.h"
#include "panels/panel/file_panel.h"
#include "panels/selection/mask_selection.h"
#include "resources/panels/selection.h"
#include "resources/tui/commands.h"
#include "tui/history/history_list.h"
#include "tui/resources/dialogs.h"

namespace panels {
namespace {

using namespace tui;

constexpr HistoryId kMaskHistory = 111;

// Whether the panel leaves its directory's description files unselected.
bool SparesDescriptionFiles(const TFilePanel& panel) {
    return app::GetPanelSettings().fileManager.Has(app::FileManagerOption::AlwaysReadDescriptions) &&
           !DescriptionFileNames().empty() && HoldsDiskFiles(panel.Kind());
}

// Nothing when the user cancels.
std::optional<Dlg::SelectFilesData> AskMask(bool select, bool invert) {
    if (core::LowMemory()) return std::nullopt;
    const std::string newest = HistoryStr(kMaskHistory, 0);
    Dlg::SelectFilesData data{.mask = newest.empty() ? std::string(kAllFiles) : newest};
    data.options.Set(Dlg::SelectFilesData::Options::Invert, invert);
    if (ExecResource(select ? Dlg::SelectFiles : Dlg::UnselectFiles, data) != Cmd::Ok) {
        HistoryAdd(kMaskHistory, newest.empty() ? kAllFiles : newest);
        return std::nullopt;
    }
    return data;
}

}  // namespace

TFileRecList CollectFiles(const TFilePanel& panel, bool currentOnly) {
    return CollectRecords(panel.files, panel.Current(), panel.Selection().count > 0, currentOnly);
}

bool SelectByMask(TFilePanel& panel, bool select, bool invert) {
    if (panel.files.Empty()) return false;
    const auto answer = AskMask(select, invert);
    if (!answer) return false;
    ApplyMask(panel.files, {.mask = answer->mask,
                            .select = select,
                            .invert = answer->options.Has(Dlg::SelectFilesData::Options::Invert),
                            .longNames = panel.Drive().displayFlags.Has(DisplayFlag::LongName),
                            .spareDescriptionFiles = SparesDescriptionFiles(panel)});
    panel.RecountSelection();
    return true;
}

void InvertSelection(TFilePanel& panel, bool withDirectories) {
    InvertRecords(panel.files, withDirectories, SparesDescriptionFiles(panel));
    panel.RecountSelection();
}

}  // namespace panels
