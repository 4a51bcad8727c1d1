/*
 * Connects four panel dialogs with their settings: file manager behaviour, panel defaults, the
 * info panel and the file groups. Each setup function hands its Bind function to EditSettings,
 * which runs it once to show the settings and once more to keep them if the dialog is not
 * cancelled. On acceptance, Announce reports the change and sends a command to all views.
 */
#include "resources/app/panel_setup.h"
#include "app/settings/configuration.h"
#include "app/settings/file_groups.h"
#include "app/settings/panel_settings.h"
#include "app/setup/exchange.h"
#include "app/setup/setup_dialogs.h"
#include "core/files/name_column.h"
#include "resources/app/commands.h"
#include "resources/tui/commands.h"
#include "tui/program/all_views.h"

using namespace core;
using namespace tui;

namespace app {
namespace {

// The settings are already stored when this runs, so views that react to either message find the
// new values.
void Announce(CommandId toAllViews) {
    AnnounceSettingsChanged();
    MessageAllViews(EventKind::Command, toAllViews);
}

void BindFileManager(const Exchange& exchange, Dlg::FileManagerSetupData& data) {
    using enum FileManagerOption;
    PanelSettings& panels = GetPanelSettings();
    // One option word is spread over two groups of boxes, keys here and behaviour below. An option
    // named in both lists would be stored twice, and the later group would win.
    exchange(data.keys, panels.fileManager,
             {EnterOpensArchives, SpaceSelects, DelErases, BackspaceGoesUp, ArrowsStayInPanel, AltDigitsChooseSide,
              CtrlArrowsChooseSide, CtrlArrowsChoosePassive});
    exchange(data.behaviour, panels.fileManager,
             {TreeChangesDirectory, DragFiles, DoneSound, AlwaysReadDescriptions, KeepDescriptions,
              EraseEmptyDescriptionFile});
    exchange(data.quickSearch, panels.quickSearchKey);
    exchange(data.features, panels.features);
    exchange(data.checkMark, TheNameMarks().check);
    exchange(data.cutMark, TheNameMarks().cut);
    exchange(data.descriptionFiles, panels.descriptionFiles);
}

void BindPanelDefaults(const Exchange& exchange, Dlg::PanelDefaultsSetupData& data) {
    PanelDefaults& defaults = GetPanelSettings().defaults;
    exchange(data.sort, defaults.sort);
    exchange(data.startMode, defaults.startMode);

    // The options are split into the groups that the dialog shows, exchanged there, and joined
    // again. The clusters are a local copy, so without the last line the user's choices would be
    // lost.
    PanelOptionClusters clusters = ToClusters(defaults.options);
    exchange(data.order, clusters.order);
    exchange(data.rows, clusters.rows);
    exchange(data.selection, clusters.selection);
    exchange(data.longName, clusters.longName);
    defaults.options = FromClusters(clusters);
}

void BindInfoPanel(const Exchange& exchange, Dlg::InfoPanelSetupData& data) {
    using enum InfoPanelOption;
    // The names stand in the order of the check boxes, with Path as the first.
    exchange(data.options, GetPanelSettings().infoPanel,
             {Path, Contents, TotalSpace, FreeSpace, VolumeLabel, SerialNumber, FileSystem, TotalMemory, UserMemory,
              FreeHeap, Ems, Xms, InfoFile});
}

void BindFileGroups(const Exchange& exchange, Dlg::HighlightSetupData& data) {
    // The position in this array is the group number used for the masks, so a field in the wrong
    // place would give its masks to another group. The pointers refer to the record and are used
    // within this call only.
    const std::array<std::string*, kFileTypeGroupCount> fields{
        &data.archives,      &data.sources, &data.texts, &data.databases, &data.temporary, &data.pictures,
        &data.configuration, &data.media,   &data.fonts, &data.documents, &data.libraries};
    for (int group = 0; group < kFileTypeGroupCount; ++group) {
        std::string& masks = GetFileGroups().masks[group];
        exchange(*fields[group], masks);
        // Comes after the exchange, so that on Keep it works on the text that the user typed.
        masks = BareMasks(masks);
    }
}

}  // namespace

void FileManagerSetup() {
    if (EditSettings(Dlg::FileManagerSetup, BindFileManager)) Announce(Cmd::RefreshSettings);
}

void PanelDefaultsSetup() {
    if (EditSettings(Dlg::PanelDefaultsSetup, BindPanelDefaults)) Announce(Cmd::RefreshSettings);
}

void InfoPanelSetup() {
    if (EditSettings(Dlg::InfoPanelSetup, BindInfoPanel)) Announce(Cmd::RefreshSettings);
}

void HighlightGroupsSetup() {
    // Sends Reread, where the other three dialogs send RefreshSettings.
    if (EditSettings(Dlg::HighlightSetup, BindFileGroups)) Announce(Cmd::Reread);
}

}  // namespace app
