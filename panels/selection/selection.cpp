/*
 * Carries out a panel's selection commands: by mask, by inversion, by likeness to the current
 * record, and by taking records off the list. The rules for masks and inversion lie in ApplyMask
 * and InvertRecords; the functions here gather the panel's settings for them, ask the user, and
 * change the records in place. Each change of the flags ends with RecountSelection, because
 * CollectFiles and TakeOutOfList go by the selection count that the panel keeps.
 */
#include "panels/selection/selection.h"

#include <algorithm>

#include "app/settings/panel_settings.h"
#include "core/files/paths.h"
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
        // A cancelled dialog gives the history the mask that was preset, not what data holds by
        // then.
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
    // Too little memory for the dialog looks the same as cancelling: no answer, and the selection
    // stays.
    if (!answer) return false;
    // The mask is a view into answer, which therefore has to outlive this call.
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

namespace {

bool Alike(const TFileRec& a, const TFileRec& b, Likeness likeness) {
    switch (likeness) {
        case Likeness::Name: return core::StripExt(a.longName) == core::StripExt(b.longName);
        // The current record never matches itself here, and so keeps its state.
        case Likeness::OtherName: return core::StripExt(a.longName) != core::StripExt(b.longName);
        case Likeness::Extension: return core::ExtractExt(a.longName) == core::ExtractExt(b.longName);
        case Likeness::Group: return a.group == b.group;
    }
    return false;
}

}  // namespace

void SelectAlike(TFilePanel& panel, bool select, Likeness likeness) {
    const FileRecPtr current = panel.CurrentRec();
    if (!current) return;
    for (const FileRecPtr& rec : panel.files) {
        if (!rec->IsParent() && (current->IsParent() || Alike(*rec, *current, likeness))) rec->selected = select;
    }
    panel.RecountSelection();
}

void TakeOutOfList(TFilePanel& panel, bool currentOnly) {
    std::vector<FileRecPtr>& items = panel.files.Items();
    int current = panel.Current();
    if (currentOnly || panel.Selection().count == 0) {
        const FileRecPtr rec = panel.CurrentRec();
        if (!rec || rec->IsParent()) return;
        // The index stays as it is, and now means the record that followed.
        items.erase(items.begin() + current);
    } else {
        int before = 0;
        // Counted before the erasing, which moves the indexes: with the cursor at 5 and records 1
        // and 3 selected, it goes to 3 and stays on its record. If that record is selected too,
        // the next one left takes its place.
        for (int i = 0; i < current && i < static_cast<int>(items.size()); ++i) before += items[i]->selected ? 1 : 0;
        std::erase_if(items, [](const FileRecPtr& rec) { return rec->selected; });
        current -= before;
    }
    // Set first, so that FilesChanged already finds the new position in the list.
    panel.files.current = std::max(0, current);
    panel.FilesChanged();
    panel.SetCurrent(current);
}

}  // namespace panels
