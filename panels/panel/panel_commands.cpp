/*
 * Turns the commands, broadcasts and Enter or quick directory keys that reach a file panel into
 * calls on the panel, its drive and the panel operations. HandlePanelCommand deals first with a
 * few commands of its own and looks up the rest in kCommands, where each row pairs a command with
 * a handler. Payloads travel in event.info and are fetched by type, so a handler must cope with
 * getting null. It must also cope with a null CurrentRec, since a panel may list nothing. Clearing
 * an event marks it as taken; an event left alone can still be handled by others. Besides the
 * panel, the handlers share the last disk directory in ActivePanelDir and the global settings.
 */
#include "panels/panel/panel_commands.h"

#include <algorithm>
#include <array>

#include "app/desktop/trash_can.h"
#include "app/settings/configuration.h"
#include "app/settings/panel_settings.h"
#include "app/settings/system_settings.h"
#include "core/files/file_utils.h"
#include "core/files/paths.h"
#include "core/text/letter_case.h"
#include "panels/drives/list_drive.h"
#include "panels/info/info_lines.h"
#include "panels/operations/attributes.h"
#include "panels/operations/drag_drop.h"
#include "panels/operations/launchers.h"
#include "panels/operations/name_case.h"
#include "panels/operations/run_names.h"
#include "panels/operations/view_setup.h"
#include "panels/panel/file_panel.h"
#include "panels/panel/navigation.h"
#include "panels/quick/quick_dirs.h"
#include "panels/selection/compare_dialog.h"
#include "panels/selection/filter.h"
#include "panels/selection/selection.h"
#include "panels/tools/archive_tool.h"
#include "panels/tools/disk_image_tool.h"
#include "panels/tools/rename_tool.h"
#include "panels/tools/uu_tool.h"
#include "resources/app/commands.h"
#include "resources/app/histories.h"
#include "resources/panels/commands.h"
#include "resources/panels/drives.h"
#include "resources/panels/file_panel.h"
#include "resources/panels/quick_dirs.h"
#include "resources/tui/commands.h"
#include "tui/events/keyboard.h"
#include "tui/history/history_list.h"
#include "tui/program/all_views.h"
#include "tui/program/message_box.h"
#include "tui/program/program.h"
#include "tui/program/system_error.h"
#include "tui/resources/dialogs.h"

namespace panels {

using namespace core;
using namespace tui;

namespace {

using Handler = void (*)(TFilePanel&, TEvent&);

constexpr std::string_view kAutoexec = "AUTOEXEC.BAT";

// One row of the command table. A row that leaves out passedOn has its event cleared once the
// handler returns, so a handler that may decline a command needs passedOn set and must clear the
// event itself when it does act.
struct PanelCommand {
    CommandId command;
    Handler handler;
    bool passedOn = false;  // others may want it too, unless the handler clears it
};

// Guards both LockListPanel and UnlockListPanel. The two rows must share one test, or a panel
// could be locked by one command and ignored by the other.
bool IsListOfDisk(DriveKind kind) {
    return kind == DriveKind::FoundFiles || kind == DriveKind::Temp || kind == DriveKind::ListInArchive;
}

// A list drive has to refresh its own records before Reread shows them. An archive's directory is
// read again by the wired tool; if that fails, the panel goes back to the previous drive and the
// early return skips Reread. With no tool wired, the archive panel is simply reread.
void Refresh(TFilePanel& panel, TEvent&) {
    if (IsListKind(panel.Kind())) panel.Drive().RefreshFiles({});
    if (panel.Kind() == DriveKind::Archive) {
        ArchiveTool* tool = Wired<ArchiveTool>();
        if (tool && !tool->ReadArchiveDirectory(panel.Drive())) return TakeBackPreviousDrive(panel);
    }
    panel.Reread();
}

// Counts the size of the current directory, or of the selected ones.
void CountSizes(TFilePanel& panel) {
    if (panel.Kind() == DriveKind::Archive) return;
    const FileRecPtr current = panel.CurrentRec();
    if (!current) return;
    // The directory under the cursor is counted too when others are selected: it is the one asked about.
    bool counted = !current->IsDirectory() || panel.Drive().CountDirSize(*current);
    // The first count that fails ends the loop, and a failure on the current directory keeps it
    // from starting. The totals are recounted even then, because directories counted before the
    // stop already have new sizes.
    for (const FileRecPtr& rec : panel.files) {
        if (!counted) break;
        if (rec->selected && rec->IsDirectory()) counted = panel.Drive().CountDirSize(*rec);
    }
    panel.RecountSelection();
}

// Maps the four commands that OpenCurrent is registered for to the command that opens the file.
// PanelView has no case of its own and takes the default.
CommandId OpenerOf(CommandId command) {
    switch (command) {
        case Cmd::PanelEdit: return Cmd::EditFile;
        case Cmd::PanelViewAlternative: return Cmd::ViewFileAlternative;
        case Cmd::PanelEditAlternative: return Cmd::EditFileAlternative;
        default: return Cmd::ViewFile;
    }
}

void OpenCurrent(TFilePanel& panel, TEvent& event) {
    const FileRecPtr rec = panel.CurrentRec();
    if (!rec) return;
    const bool viewing = event.command == Cmd::PanelView || event.command == Cmd::PanelViewAlternative;
    // A directory has no content to open, so the view commands count sizes instead, for the
    // selected directories too, and the edit commands open the attributes of the current entry.
    if (rec->IsDirectory()) {
        if (viewing) return CountSizes(panel);
        return EditAttributes(panel, true);
    }
    panel.Drive().OpenFile(*rec, OpenerOf(event.command));
}

void OpenInNewWindow(TFilePanel& panel, TEvent& event) {
    const FileRecPtr rec = panel.CurrentRec();
    if (!rec || rec->IsDirectory()) return;
    constexpr int kNewWindowOffset = 22000;
    // The opener is found by arithmetic, not by a table: a panel command numbered n opens the file
    // with command n + 22000. The commands registered for this handler must keep that distance
    // from their openers when they are renumbered.
    panel.Drive().OpenFile(*rec, event.command + kNewWindowOffset);
}

void Compare(TFilePanel& panel, TEvent&) {
    // The panel's own list goes out by address as the payload of CompareWithList, which
    // CompareWith handles on the receiving side. This panel's selection is recounted afterwards,
    // since the receiver gets the live list and not a copy.
    if (panel.owner) SendCommand(panel.owner, Cmd::CompareWithList, &panel.files);
    panel.RecountSelection();
}

void CompareWith(TFilePanel& panel, TEvent& event) {
    if (const auto* other = event.info.Get<TFileRecList>()) CompareWithList(panel.files, *other);
    panel.RecountSelection();
}

void PanelSetup(TFilePanel& panel, TEvent&) {
    const app::PanelOptionClusters clusters = app::ToClusters(panel.panelOptions);
    // The dialog edits this local copy, so leaving it with anything but Ok changes nothing in the
    // panel. The options are split into clusters for the dialog's groups and joined again by
    // FromClusters; a new option must survive both conversions.
    Dlg::PanelSetupData data{
        .sort = static_cast<Dlg::PanelSetupData::Sort>(SortItemOf(panel.sortMode)),
        .order = host::Flags<Dlg::PanelSetupData::Order>::FromBits(clusters.order),
        .rows = host::Flags<Dlg::PanelSetupData::Rows>::FromBits(clusters.rows),
        .selection = host::Flags<Dlg::PanelSetupData::Selection>::FromBits(clusters.selection),
        .longName = host::Flags<Dlg::PanelSetupData::LongName>::FromBits(clusters.longName),
        .mask = panel.fileMask,
    };
    if (ExecResource(Dlg::PanelSetup, data) != Cmd::Ok) return;
    panel.sortMode = SortModeOf(static_cast<app::SortItem>(data.sort));
    panel.panelOptions = app::FromClusters({.order = data.order.Bits(),
                                            .rows = data.rows.Bits(),
                                            .selection = data.selection.Bits(),
                                            .longName = data.longName.Bits()});
    // An emptied mask field means all files, so the panel is not left with an empty mask. Sort
    // mode, options and mask are all set before Reread, which lists the files anew, and the layout
    // and drawing follow.
    panel.fileMask = data.mask.empty() ? std::string(kAllFiles) : data.mask;
    if (&panel == ActivePanel() && panel.OnDisk()) ActivePanelDir() = panel.dirText;
    panel.Reread();
    panel.Relayout();
    panel.DrawAll();
}

void GoToAsked(TFilePanel& panel, TEvent&) {
    const std::string answer = AskGoToDirectory(panel);
    if (answer.empty()) return;
    // From inside an archive, an answer with a drive first puts the panel on that disk drive, so
    // that GoToPath starts from a disk. The result is ignored on purpose: if the letter is no
    // drive, the old drive stays and GoToPath still gets the answer.
    if (panel.Kind() == DriveKind::Archive && HasDrive(answer)) {
        static_cast<void>(SwitchToDiskDrive(panel, answer.front()));
    }
    // The added "." makes the answer the directory to show. Without it, "C:\dir" would show the
    // root with the cursor on "dir".
    GoToPath(panel, MakePath(answer, "."));
}

void Unpack(TFilePanel& panel, TEvent&) {
    const FileRecPtr rec = panel.CurrentRec();
    const DriveKind kind = panel.Kind();
    // Files listed in an archive, in a list inside one or on a tape are turned away. Files in the
    // found files and Temp lists pass, and are handed over by their full name.
    if (!rec || rec->IsDirectory() || kind == DriveKind::ListInArchive || kind == DriveKind::Archive ||
        kind == DriveKind::Tape) {
        return;
    }
    if (ArchiveTool* tool = Wired<ArchiveTool>()) tool->ExtractArchive(rec->FullName());
}

void OpenList(TFilePanel& panel, TEvent&) {
    const FileRecPtr rec = panel.CurrentRec();
    if (!rec || rec->IsDirectory()) return;
    // The name and the view mode are both read from the old drive before InstallDrive runs, so the
    // new list opens in the view the panel had.
    InstallDrive(panel, NewListFileDrive(rec->FullName(), panel.Drive().viewMode));
}

void EncodeUU(TFilePanel& panel, TEvent&) {
    const FileRecPtr rec = panel.CurrentRec();
    UuTool* tool = Wired<UuTool>();
    // The comparison depends on the order in which DriveKind is declared: kinds before
    // ListInArchive pass, ListInArchive and those after it do not. A kind inserted there changes
    // what is allowed here, in DecodeUU, in ExtractImages and for CopyDroppedFiles.
    if (tool && rec && !rec->IsDirectory() && panel.Kind() < DriveKind::ListInArchive) {
        tool->EncodeUUFiles(rec->FullName());
    }
}

void DecodeUU(TFilePanel& panel, TEvent&) {
    UuTool* tool = Wired<UuTool>();
    if (!tool || panel.Kind() >= DriveKind::ListInArchive) return;
    const TFileRecList files = CollectFiles(panel);
    if (!files.Empty()) tool->DecodeUUFiles(files, panel);
}

void ExtractImages(TFilePanel& panel, TEvent&) {
    DiskImageTool* tool = Wired<DiskImageTool>();
    if (!tool || panel.Kind() >= DriveKind::ListInArchive) return;
    const TFileRecList images = CollectFiles(panel);
    if (!images.Empty()) tool->ExtractDiskImages(panel, images);
}

void Branch(TFilePanel& panel, TEvent&) {
    // A null result means there is no branch drive to show, and the panel keeps the drive it has.
    if (std::unique_ptr<TDrive> drive = panel.Drive().MakeBranchDrive(panel.dirText)) {
        InstallDrive(panel, std::move(drive));
    }
}

void RereadAll(TFilePanel& panel, TEvent&) {
    // A hidden disk panel skips the work of reading its directory. A hidden panel on another kind
    // of drive goes on, so its records are still refreshed.
    if (!panel.GetState(State::Visible) && panel.OnDisk()) return;
    panel.Drive().RefreshFiles({});
    panel.Reread();
}

// The number in the event is the id of the history to add to, so the sender chooses the list. A
// directory equal to the last disk directory is skipped, as is an empty one.
void OfferDirectory(TFilePanel& panel, TEvent& event) {
    const std::string dir = panel.Drive().GetDirectory();
    if (!dir.empty() && dir != ActivePanelDir()) {
        HistoryAdd(static_cast<HistoryId>(event.info.Number()), dir);
    }
}

void AnswerOtherDirectory(TFilePanel& panel, TEvent& event) {
    // The active panel is never the other one, whichever side it stands on and whatever it shows.
    if (!panel.GetState(State::Visible) || &panel == ActivePanel()) return;
    // The event carries a string of the sender's, and writing to it is the answer. Leaving it as
    // it was is how a panel says it has nothing to propose, so each early return without a write
    // keeps the sender's own value.
    auto* answer = event.info.Get<std::string>();
    if (!answer) return;
    // An archive takes copied files itself, through its archiver.
    if (event.command == Cmd::GetOtherDiskDirectory && !panel.OnDisk() && panel.Kind() != DriveKind::Archive) {
        *answer = ActivePanelDir();
        return;
    }
    // A copy into its own directory is no proposal. The last disk directory stands for that only while the active
    // panel shows the disk: a link or an archive panel has a directory of its own.
    const TFilePanel* active = ActivePanel();
    const std::string own = active && !active->OnDisk() ? active->Drive().GetDirectory() : ActivePanelDir();
    const std::string dir = panel.Drive().GetDirectory();
    if (!dir.empty() && dir != own) *answer = dir;
}

void ShowPath(TFilePanel& panel, TEvent& event) {
    // The mask is widened before the move, since a narrower one could hide the very name the
    // cursor is meant to land on.
    panel.fileMask = kAllFiles;
    GoToPath(panel, event.info.Text());
    if (panel.owner) panel.owner->Select();
    panel.Select();
    // Sent last, when the panel already shows the new directory and is selected, so that views
    // which react find the final state.
    MessageAllViews(EventKind::Command, Cmd::CurrentDirChanged);
}

// The sender asks about a drive letter, and an emptied string means that it is in use. Only the
// first characters are compared, and exactly: "C:" is cleared for a panel at "C:\docs" that has
// the directory sizes option on. The test for an empty dirText must come before front().
void DriveInUse(TFilePanel& panel, TEvent& event) {
    auto* letter = event.info.Get<std::string>();
    if (letter && !letter->empty() && panel.OnDisk() && panel.panelOptions.Has(app::PanelOption::DirectorySizes) &&
        !panel.dirText.empty() && panel.dirText.front() == letter->front()) {
        letter->clear();
    }
}

// The flag belongs to the system settings and not to this panel, so the handler changes nothing in
// the panel itself. SettingsChanged tells the application, after the flag is set and the
// configuration is marked as changed.
void ToggleHidden(TFilePanel&, TEvent&) {
    app::GetSystemSettings().flags.Toggle(app::SystemFlag::ShowHidden);
    app::MarkConfigChanged();
    SendCommand(Application(), Cmd::SettingsChanged);
}

void AnswerCurrentName(TFilePanel& panel, TEvent& event) {
    const FileRecPtr rec = panel.CurrentRec();
    // The name gets one space after it, so "a.txt" is answered as "a.txt ", and it is not quoted.
    // With no current record the answer is an empty string, which is still an answer.
    event.Answer(rec ? rec->longName + ' ' : std::string());
}

void AppendRecord(TFilePanel& panel, TEvent& event) {
    if (const auto* rec = event.info.Get<FileRecPtr>()) panel.AppendFile(*rec);
}

void EraseDropped(TFilePanel& panel, TEvent& event) {
    if (const auto* files = event.info.Get<const TFileRecList>()) panel.Drive().EraseFiles(*files);
}

void OpenOnCtrlRelease(TFilePanel& panel, TEvent&) {
    const FileRecPtr rec = panel.CurrentRec();
    if (!rec) return;
    if (rec->IsDirectory()) return EnterCurrent(panel);
    if (rec->executable) {
        // An executable goes through EnterOrRun with a made-up Enter key, so the same rules hold
        // as for a real one: text waiting on the command line runs in place of the file, and the
        // question about kAutoexec is still asked.
        TEvent enter = TEvent::OfKey(Key::Enter);
        return EnterOrRun(panel, enter);
    }
    panel.Drive().OpenFile(*rec, Cmd::ViewFile);
}

// A directory named by a typed "cd", the tree or a quick directory says why it cannot be entered rather than nothing
// at all; one that is simply not there is not blamed on damage met elsewhere. Away from a disk, a name without a
// drive can land in the panel's own title ("TEMP:", a place in an archive), which is no directory to speak of.
void GoToNamedDirectory(TFilePanel& panel, const std::string& path) {
    // GoToDirectory changes nothing when it fails, so the target worked out below still starts
    // from the directory the user was in when naming the path.
    if (path.empty() || GoToDirectory(panel, path)) return;
    const std::string target = DirectoryTarget(panel, path);
    // Keeps quiet for names that are no disk directory: away from a disk, a target such as
    // "C:\a.zip:\sub" has a second colon after its drive and ends here.
    if (!panel.OnDisk() && (!HasDrive(target) || HasColonAfterDrive(target))) return;
    if (!DirUsable(target)) ShowDirectoryNotEntered(target);
}

void GoToQuickDir(TFilePanel& panel, TEvent& event) {
    if (const std::optional<int> slot = QuickDirSlotOf(event.command)) {
        GoToNamedDirectory(panel, QuickDir(*slot));
    }
}

void FillInfo(TFilePanel& panel, TEvent& event) {
    if (auto* lines = event.info.Get<TInfoLines>()) panel.Drive().FillInfoPanel(*lines);
}

void SelectAndMove(TFilePanel& panel, TEvent& event) {
    const FileRecPtr rec = panel.CurrentRec();
    if (!rec) return;
    const bool wanted = event.command == Cmd::SelectAndMove;
    // The key depends on whether the state must change. With SelectAndMove, an unselected record
    // gets Ins and a selected one gets Down; with UnselectAndMove it is the other way round.
    // Sending Ins in both cases would disregard a state that is already right.
    SendKey(panel.owner, rec->selected != wanted ? Key::Ins : Key::Down);
}

void Rename(TFilePanel& panel, TEvent&) {
    const FileRecPtr rec = panel.CurrentRec();
    RenameTool* tool = Wired<RenameTool>();
    if (!rec || rec->IsParent() || !tool) return;
    // Shift reverses the setting: the dialog opens if exactly one of the two is true. With
    // quickRenameInDialog off, Shift brings up the dialog; with it on, Shift renames in the panel.
    if (ShiftHeld() != app::GetPanelSettings().quickRenameInDialog) return tool->RenameDialog(panel, *rec);
    if (panel.Drive().displayFlags.Has(DisplayFlag::LongName)) return tool->QuickRenameLong(panel, *rec);
    tool->QuickRenameShort(panel, *rec);
}

void EditDescription(TFilePanel& panel, TEvent&) {
    if (const FileRecPtr rec = panel.CurrentRec()) {
        panel.Drive().EditDescription(*rec);
        panel.DrawAll();
    }
}

// Its row has passedOn set, so the event is cleared here, and just when an archive or a tape does
// the search. For other drives it stays whole for whoever else handles FindFiles.
void FindInside(TFilePanel& panel, TEvent& event) {
    if (panel.Kind() == DriveKind::Archive || panel.Kind() == DriveKind::Tape) {
        panel.Drive().HandleCommand(event.command, nullptr);
        panel.ClearEvent(event);
    }
}

void DriveCommand(TFilePanel& panel, TEvent& event) {
    if (event.command == Cmd::TestArchivedFiles || event.command == Cmd::ExtractArchivedFiles) {
        const TFileRecList files = CollectFiles(panel);
        // The drive gets the address of a local list, which is gone once this handler returns, so
        // HandleCommand must not keep the pointer. With no files collected the drive is not called
        // at all.
        if (!files.Empty()) panel.Drive().HandleCommand(event.command, &files);
        return;
    }
    panel.Drive().HandleCommand(event.command, nullptr);
}

// Makes a handler from a few statements that need just the panel. The lambda captures nothing,
// which is what lets it convert to the plain function pointer in Handler. A comma outside
// parentheses would split the macro's argument.
#define PANEL_DO(expression) [](TFilePanel& panel, TEvent&) { expression; }

// Searched from the top, so if a command were listed twice the first row would win. Quick
// directory commands, DirectoryChanged, ChangeDrive, ChangeDirectory and InstallDrive are dealt
// with before the search, and a row for one of them would not be reached.
const std::array kCommands{
    PanelCommand{Cmd::RefreshPanel, Refresh},
    PanelCommand{Cmd::RefreshListPanel, Refresh},
    PanelCommand{Cmd::PanelView, OpenCurrent},
    PanelCommand{Cmd::PanelEdit, OpenCurrent},
    PanelCommand{Cmd::PanelViewAlternative, OpenCurrent},
    PanelCommand{Cmd::PanelEditAlternative, OpenCurrent},
    PanelCommand{Cmd::PanelViewAsText, OpenInNewWindow},
    PanelCommand{Cmd::PanelViewAsHex, OpenInNewWindow},
    PanelCommand{Cmd::PanelViewAsDatabase, OpenInNewWindow},
    PanelCommand{Cmd::PanelViewAsSheet, OpenInNewWindow},
    PanelCommand{Cmd::LockListPanel, PANEL_DO(if (IsListOfDisk(panel.Kind())) panel.LockUpdate())},
    PanelCommand{Cmd::UnlockListPanel, PANEL_DO(if (IsListOfDisk(panel.Kind())) panel.UnlockUpdate())},
    PanelCommand{Cmd::CopyFiles, PANEL_DO(CopyOrMoveFiles(panel, false, false))},
    PanelCommand{Cmd::CopyCurrent, PANEL_DO(CopyOrMoveFiles(panel, false, true))},
    PanelCommand{Cmd::MoveFiles, PANEL_DO(CopyOrMoveFiles(panel, true, false))},
    PanelCommand{Cmd::MoveCurrent, PANEL_DO(CopyOrMoveFiles(panel, true, true))},
    PanelCommand{Cmd::OfferFiles, PANEL_DO(SendCollection(panel))},
    PanelCommand{Cmd::SplitOrJoin, PANEL_DO(SplitOrJoinCurrent(panel))},
    PanelCommand{Cmd::MakeDirectory, PANEL_DO(MakeDirectoryCommand(panel))},
    PanelCommand{Cmd::EraseFiles, PANEL_DO(EraseSelected(panel, false))},
    PanelCommand{Cmd::EraseCurrent, PANEL_DO(EraseSelected(panel, true))},
    PanelCommand{Cmd::MakeFileList, PANEL_DO(MakeListOfSelected(panel))},
    PanelCommand{Cmd::CompareDirectories, Compare},
    PanelCommand{Cmd::SetAttributes, PANEL_DO(EditAttributes(panel, false))},
    PanelCommand{Cmd::SetCurrentAttributes, PANEL_DO(EditAttributes(panel, true))},
    PanelCommand{Cmd::PanelSetup, PanelSetup},
    PanelCommand{Cmd::SortMenu, PANEL_DO(SortMenu(panel))},
    PanelCommand{Cmd::ViewModeMenu, PANEL_DO(ViewModeMenu(panel))},
    PanelCommand{Cmd::ColumnSetup, PANEL_DO(ColumnSetup(panel))},
    PanelCommand{Cmd::SelectByMask, PANEL_DO(SelectByMask(panel, true, ShiftHeld()))},
    PanelCommand{Cmd::UnselectByMask, PANEL_DO(SelectByMask(panel, false, ShiftHeld()))},
    PanelCommand{Cmd::InvertSelection, PANEL_DO(InvertSelection(panel, false))},
    PanelCommand{Cmd::InvertWithDirectories, PANEL_DO(InvertSelection(panel, true))},
    PanelCommand{Cmd::SelectSameName, PANEL_DO(SelectAlike(panel, true, Likeness::Name))},
    PanelCommand{Cmd::UnselectSameName, PANEL_DO(SelectAlike(panel, false, Likeness::Name))},
    PanelCommand{Cmd::SelectSameExtension, PANEL_DO(SelectAlike(panel, true, Likeness::Extension))},
    PanelCommand{Cmd::UnselectSameExtension, PANEL_DO(SelectAlike(panel, false, Likeness::Extension))},
    PanelCommand{Cmd::SelectSameGroup, PANEL_DO(SelectAlike(panel, true, Likeness::Group))},
    PanelCommand{Cmd::UnselectSameGroup, PANEL_DO(SelectAlike(panel, false, Likeness::Group))},
    PanelCommand{Cmd::TakeOutOfList, PANEL_DO(TakeOutOfList(panel, false))},
    PanelCommand{Cmd::Reread, PANEL_DO(panel.Reread())},
    PanelCommand{Cmd::ChooseDrive, PANEL_DO(DriveMenuCommand(panel))},
    PanelCommand{Cmd::AskGoToDirectory, GoToAsked},
    PanelCommand{Cmd::PackFiles, PANEL_DO(PackSelected(panel))},
    PanelCommand{Cmd::UnpackArchive, Unpack},
    PanelCommand{Cmd::OpenListFile, OpenList},
    PanelCommand{Cmd::CountDirSizes, PANEL_DO(CountSizes(panel))},
    PanelCommand{Cmd::EncodeUU, EncodeUU},
    PanelCommand{Cmd::DecodeUU, DecodeUU},
    PanelCommand{Cmd::DirectoryHistory, PANEL_DO(DirHistoryCommand(panel))},
    PanelCommand{Cmd::FilterFiles, PANEL_DO(EditFilter(panel))},
    PanelCommand{Cmd::BranchView, Branch},
    PanelCommand{Cmd::ExtractDiskImages, ExtractImages},
    PanelCommand{Cmd::ChangeNameCase, PANEL_DO(if (panel.CurrentRec()) ChangeNameCase(panel))},
    PanelCommand{Cmd::FindFiles, FindInside, true},
    PanelCommand{Cmd::RereadDirectory, RereadAll},
    PanelCommand{Cmd::PrintFiles, PANEL_DO(PrintSelected(panel))},
    PanelCommand{Cmd::OfferDirectory, OfferDirectory},
    PanelCommand{Cmd::WantCurrentFile, PANEL_DO(panel.notifyCurrent = true; panel.NotifyCurrentFile())},
    PanelCommand{Cmd::DropCurrentFile, PANEL_DO(panel.notifyCurrent = false)},
    PanelCommand{Cmd::CompareWithList, CompareWith},
    PanelCommand{Cmd::GetOtherDirectory, AnswerOtherDirectory},
    PanelCommand{Cmd::GetOtherDiskDirectory, AnswerOtherDirectory},
    PanelCommand{Cmd::ShowPath, ShowPath},
    PanelCommand{Cmd::ShowCurrentFile, PANEL_DO(panel.NotifyCurrentFile())},
    PanelCommand{Cmd::DriveInUse, DriveInUse},
    PanelCommand{Cmd::ToggleDescriptionColumn, PANEL_DO(ToggleDescriptionColumn(panel))},
    PanelCommand{Cmd::ToggleFullView, PANEL_DO(ToggleFullView(panel))},
    PanelCommand{Cmd::ToggleLongNames, PANEL_DO(ToggleLongNames(panel))},
    PanelCommand{Cmd::ToggleHiddenFiles, ToggleHidden},
    PanelCommand{Cmd::ArchivePassword, DriveCommand},
    PanelCommand{Cmd::TestArchivedFiles, DriveCommand},
    PanelCommand{Cmd::ExtractArchivedFiles, DriveCommand},
    PanelCommand{Cmd::DesktopLoaded, DriveCommand},
    PanelCommand{Cmd::ArchiverWillRun, DriveCommand},
    PanelCommand{Cmd::GetCurrentName, AnswerCurrentName},
    PanelCommand{Cmd::AppendFile, AppendRecord},
    PanelCommand{Cmd::EraseDroppedFiles, EraseDropped},
    PanelCommand{Cmd::RefreshSettings, PANEL_DO(panel.Relayout())},
    PanelCommand{Cmd::CtrlReleased, OpenOnCtrlRelease},
    PanelCommand{Cmd::LinkClosed, PANEL_DO(LeaveLinkDrive(panel))},
    PanelCommand{Cmd::FillInfoPanel, FillInfo},
    PanelCommand{Cmd::SelectAndMove, SelectAndMove},
    PanelCommand{Cmd::UnselectAndMove, SelectAndMove},
    PanelCommand{Cmd::RenameFile, Rename},
    PanelCommand{Cmd::EditDescription, EditDescription},
    PanelCommand{Cmd::GoUp, PANEL_DO(GoUp(panel))},
    PanelCommand{Cmd::GoRoot, PANEL_DO(GoRoot(panel))},
    PanelCommand{Cmd::QuickSearch, PANEL_DO(StartQuickSearch(panel, std::nullopt))},
    PanelCommand{Cmd::PasteName, PANEL_DO(PasteName(panel))},
    PanelCommand{Cmd::PastePath, PANEL_DO(PasteName(panel, true))},
    PanelCommand{Cmd::CopyNames, PANEL_DO(NamesToClipboard(panel))},
};

#undef PANEL_DO

}  // namespace

// The first case that fits decides: command line text, then an entry of a list, the parent entry,
// a directory, an archive to open, and last of all running the file. The order matters, since the
// later cases assume the earlier ones are ruled out.
void EnterOrRun(TFilePanel& panel, TEvent& event) {
    // A typed command runs also from a panel that lists nothing, such as an empty root.
    if (!CommandLineText().empty() && Application()) {
        SendCommand(Application(), Cmd::ExecuteCommandLine);
        return;
    }
    const FileRecPtr rec = panel.CurrentRec();
    if (!rec) return;
    if (IsListKind(panel.Kind())) {
        if (rec->IsParent()) return GoUp(panel);
        return ShowInOwnDirectory(panel);
    }
    if (rec->IsParent()) {
        if (panel.Drive().HandlesUpDir()) return GoUp(panel);
        // Passed without an added ".", unlike the directory case below: given "C:\a\b", GoToPath
        // shows "C:\a" with the cursor on "b", so the user sees the directory just left.
        return GoToPath(panel, std::string(rec->Directory()));
    }
    // Must stand before the general directory case, which would treat the tape's entry as a path
    // for GoToPath.
    if (rec->IsDirectory() && panel.Kind() == DriveKind::Tape) return EnterCurrent(panel);
    if (rec->IsDirectory()) return GoToPath(panel, MakePath(rec->FullName(), "."));
    if (panel.OnDisk() && EqualsNoCase(rec->longName, kAutoexec) && !Confirm(Text::RunAutoexec)) return;
    // Shift with Enter, or another key, skips the attempt to open the file as an archive and goes
    // straight to running it. OpenFileAsDrive stands last in the condition because it acts on the
    // panel; when it returns false, the file is run as usual.
    const bool plainEnter = event.keyCode == Key::Enter && !ShiftHeld();
    const DriveKind kind = panel.Kind();
    if (plainEnter && app::GetPanelSettings().fileManager.Has(app::FileManagerOption::EnterOpensArchives) &&
        kind != DriveKind::Archive && kind != DriveKind::Tape && OpenFileAsDrive(panel, rec->FullName())) {
        return;
    }
    RunCurrent(panel, event);
}

void QuickDirectoryKey(TFilePanel& panel, int slot) {
    // With Shift or Ctrl on a disk panel the key stores the directory instead of going to it. Away
    // from a disk there is no disk directory to store, and the key goes to the slot even with
    // Shift or Ctrl held. Slots count from 0 but are shown from 1, so slot 0 is asked about as 1.
    if ((ShiftHeld() || CtrlHeld()) && panel.OnDisk()) {
        if (!Confirm(Text::MakeQuickDir, slot + 1)) return;
        SetQuickDir(slot, panel.dirText);
        app::MarkConfigChanged();
        SendCommand(Application(), Cmd::SettingsChanged);
        return;
    }
    const std::string& dir = QuickDir(slot);
    if (!dir.empty()) GoToNamedDirectory(panel, dir);
}

void HandlePanelCommand(TFilePanel& panel, TEvent& event) {
    if (QuickDirSlotOf(event.command)) {
        GoToQuickDir(panel, event);
        return panel.ClearEvent(event);
    }
    const CommandId command = event.command;
    // Left uncleared, because several panels may show the directory or one below it and each has
    // to hear of the change.
    if (command == Cmd::DirectoryChanged) {
        if (panel.GetState(State::Visible)) DirectoryChanged(panel, event.info.Text());
        return;
    }
    if (command == Cmd::ChangeDrive) {
        ChangeDrive(panel, event.info.Text());
        return panel.ClearEvent(event);
    }
    if (command == Cmd::ChangeDirectory) {
        GoToNamedDirectory(panel, event.info.Text());
        return panel.ClearEvent(event);
    }
    if (command == Cmd::InstallDrive) {
        // The drive is moved out of the event, which leaves an empty pointer behind, so the event
        // is cleared to keep others from taking it. Without a payload of this type the event is
        // left as it is.
        if (auto* drive = event.info.Get<std::unique_ptr<TDrive>>()) {
            InstallDrive(panel, std::move(*drive));
            panel.ClearEvent(event);
        }
        return;
    }
    const auto row = std::find_if(kCommands.begin(), kCommands.end(),
                                  [command](const PanelCommand& each) { return each.command == command; });
    // A command that is not in the table is left uncleared for others to handle.
    if (row == kCommands.end()) return;
    // A handler may answer the event itself; clearing it afterwards would drop the answer.
    row->handler(panel, event);
    if (event.what == EventKind::Command && !row->passedOn) panel.ClearEvent(event);
}

// Broadcasts reach several panels, so a case clears the event only once this panel has taken what
// it carries. OfferDirectory is not cleared, since every panel may add its own directory.
void HandlePanelBroadcast(TFilePanel& panel, TEvent& event) {
    switch (event.command) {
        case Cmd::OfferDirectory:
            // As a broadcast it reaches the passive panels too, whose directories are the ones worth offering.
            OfferDirectory(panel, event);
            break;
        case Cmd::DriveOffered:
            // Of the panels that hear the broadcast, one that is waiting for a drive takes it;
            // ownership moves to that panel, and clearing the event ends the offer.
            if (panel.awaitingDrive) {
                if (auto* drive = event.info.Get<std::unique_ptr<TDrive>>()) {
                    TakeOfferedDrive(panel, std::move(*drive));
                    panel.ClearEvent(event);
                }
            }
            break;
        case Cmd::InstallDrive:
            // Unlike the command of the same name, the broadcast is taken only if the pointer
            // holds a drive; an empty one passes on uncleared.
            if (auto* drive = event.info.Get<std::unique_ptr<TDrive>>(); drive && *drive) {
                InstallDrive(panel, std::move(*drive));
                panel.ClearEvent(event);
            }
            break;
        case Cmd::DropFromArchive:
            if (panel.Kind() == DriveKind::Archive) {
                // The payload is nested: the dropped files object has a holder of its own, which
                // must in turn contain a record list. If either is of another type, the event is
                // left alone.
                if (const auto* drop = event.info.Get<app::DroppedFiles>()) {
                    if (const auto* files = drop->files.Get<const TFileRecList>()) {
                        panel.Drive().CopyFiles(*files, &panel, true);
                        panel.ClearEvent(event);
                    }
                }
            }
            break;
        case Cmd::CopyDroppedFiles:
            if (panel.Kind() < DriveKind::ListInArchive) {
                if (const auto* files = event.info.Get<const TFileRecList>()) {
                    panel.Drive().CopyFiles(*files, &panel, ShiftHeld() || CtrlHeld());
                    panel.ClearEvent(event);
                }
            }
            break;
        case Cmd::FilesDropped:
            // DropFiles decides whether the drop is for this panel; when it returns false, the
            // broadcast goes on to the others.
            if (const auto* drop = event.info.Get<app::DroppedFiles>(); drop && DropFiles(panel, *drop)) {
                panel.ClearEvent(event);
            }
            break;
        default: break;
    }
}

}  // namespace panels
