/*
 * Starts file operations for a panel. Functions that work on a selection gather it with
 * CollectFiles, do nothing if it is empty, and pass the list to the panel's drive or to a tool
 * obtained from Wired, which may be null. Operations that can change what the panel shows are
 * followed by a redraw, a reread or a new cursor position, which needs care because indexes from
 * before the operation no longer fit the new list.
 */
#include "panels/operations/launchers.h"

#include <algorithm>

#include "core/files/files.h"
#include "core/files/paths.h"
#include "core/text/letter_case.h"
#include "panels/panel/file_panel.h"
#include "panels/selection/selection.h"
#include "panels/tools/file_tools.h"
#include "resources/app/commands.h"
#include "resources/panels/commands.h"
#include "resources/panels/drives.h"
#include "resources/panels/panel_operations.h"
#include "resources/tui/commands.h"
#include "tui/program/all_views.h"
#include "tui/program/input_box.h"
#include "tui/program/message_box.h"
#include "tui/program/program.h"
#include "tui/resources/strings.h"

namespace panels {

using namespace core;
using namespace tui;

namespace {

constexpr int kMaxDirectoryLength = 255;
constexpr std::size_t kShortBaseLength = 8;

// Keeps the program's current directory on the panel that has the focus.
void FollowActive(const TFilePanel& panel) {
    if (&panel == ActivePanel() && panel.OnDisk()) ActivePanelDir() = panel.dirText;
}

// Where the cursor goes once the selected files have been erased: to the first file after the current one that
// stays, counted among those that are left. None when the current file was not among them.
std::optional<int> PlaceAfterErasing(const TFilePanel& panel) {
    const FileRecPtr current = panel.CurrentRec();
    if (!current || !current->selected) return std::nullopt;
    int erasedBefore = 0;
    bool passedCurrent = false;
    for (int i = 0; i < panel.files.Count(); ++i) {
        const TFileRec& rec = *panel.files.At(i);
        if (i == panel.Current()) passedCurrent = true;
        if (rec.selected) {
            ++erasedBefore;
        } else if (passedCurrent) {
            // The index less the erased files before it. With a, b, c, d, e, where b and c are
            // selected and b is current, d has index 3 and moves to 3 - 2 = 1.
            return i - erasedBefore;
        }
    }
    // Nothing after the current file stays, so the last remaining file is taken. With every file
    // selected this gives -1, which EraseSelected does not use.
    return panel.files.Count() - erasedBefore - 1;
}

}  // namespace

void CopyOrMoveFiles(TFilePanel& panel, bool move, bool currentOnly) {
    // Unlike FollowActive, this does not ask whether the panel is the active one.
    if (panel.OnDisk()) ActivePanelDir() = panel.Drive().GetDirectory();
    if (panel.files.Empty()) return;
    const TFileRecList files = CollectFiles(panel, currentOnly);
    if (!files.Empty()) panel.Drive().CopyFiles(files, &panel, move);
}

void EraseSelected(TFilePanel& panel, bool currentOnly) {
    const TFileRecList files = CollectFiles(panel, currentOnly);
    if (files.Empty()) return;
    // Has to be worked out before erasing, while the selection and the old order still exist.
    const std::optional<int> place = currentOnly ? std::nullopt : PlaceAfterErasing(panel);
    const int before = panel.files.Count();
    panel.Drive().EraseFiles(files);
    // An unchanged count is taken to mean that nothing was erased, as after a cancelled question,
    // and the cursor is left alone.
    if (!panel.files.Empty() && panel.files.Count() != before && place && *place > 0) panel.SetCurrent(*place);
    panel.DrawAll();
    panel.NotifyCurrentFile();
}

void MakeListOfSelected(TFilePanel& panel) {
    if (panel.files.Empty()) return;
    // A mask that selects nothing brings the question up again; the loop ends with a selection or
    // when SelectByMask returns false.
    while (panel.Selection().count == 0) {
        if (!SelectByMask(panel, true)) return;
    }
    FollowActive(panel);
    // The whole selection is checked before the tool is called, so a bad name does not leave a
    // list half made.
    for (const FileRecPtr& rec : panel.files) {
        // A line break would split the name into two entries of the list.
        if (rec->selected && rec->longName.find('\n') != std::string::npos) {
            ShowError(Text::NameHasNewLine, rec->longName);
            return;
        }
    }
    const TFileRecList files = CollectFiles(panel);
    if (FileListTool* tool = Wired<FileListTool>(); tool && !files.Empty()) tool->MakeFileList(panel, files);
    panel.DrawAll();
}

void SendCollection(TFilePanel& panel) {
    const TFileRecList files = CollectFiles(panel);
    if (files.Empty()) return;
    // The views get a pointer to a local list, so they have to read it during this call and must
    // not keep the pointer.
    MessageAllViewsUntilHandled(EventKind::Broadcast, Cmd::FilesOffered, &files);
}

void PackSelected(TFilePanel& panel) {
    // Relies on the order of DriveKind: kinds after ListFile cannot be packed. PrintSelected and
    // SplitOrJoinCurrent draw the same line.
    if (panel.Kind() > DriveKind::ListFile) return;
    const TFileRecList files = CollectFiles(panel);
    PackTool* tool = Wired<PackTool>();
    if (files.Empty() || !tool) return;
    const bool longNames = panel.Drive().displayFlags.Has(DisplayFlag::LongName);
    std::string name;
    if (files.Count() > 1) {
        // Several files suggest the name of their directory without its extension: C:\WORK\SRC.OLD
        // gives SRC. Off a disk there is no such directory, and the suggestion stays empty.
        name = panel.OnDisk() ? StripExt(GetFileName(longNames ? panel.dirText : GetShortName(panel.dirText))) : "";
    } else {
        const TFileRec& rec = *files.At(0);
        name = longNames ? StripExt(rec.longName) : StripExt(rec.ShortName()).substr(0, kShortBaseLength);
    }
    while (!name.empty() && name.back() == ' ') name.pop_back();
    tool->RunArchiverOnFiles(name, files, panel);
}

void PrintSelected(TFilePanel& panel) {
    if (panel.Kind() > DriveKind::ListFile) return;
    const TFileRecList files = CollectFiles(panel);
    if (PrintTool* tool = Wired<PrintTool>(); tool && !files.Empty()) tool->PrintSelectedFiles(files, panel);
}

void SplitOrJoinCurrent(TFilePanel& panel) {
    const FileRecPtr rec = panel.CurrentRec();
    SplitTool* tool = Wired<SplitTool>();
    if (!rec || !tool || panel.Kind() > DriveKind::ListFile || rec->IsDirectory() ||
        HasColonAfterDrive(rec->Directory())) {
        return;
    }
    tool->SplitOrJoinFile(rec->FullName());
    // Whether any files were made is not known here, so the panels are reread in either case.
    FollowActive(panel);
    RereadPanelsForPath(panel.dirText);
    if (panel.OnDisk()) {
        MessageAllViews(EventKind::Command, Cmd::CurrentDirChanged);
        MessageAllViews(EventKind::Command, Cmd::TreeChanged, panel.dirText);
    }
}

void MakeDirectoryCommand(TFilePanel& panel) {
    const std::string made = panel.Drive().MakeDirectory();
    if (made.empty()) return;
    if (WithoutSeparator(GetDirPart(made)) != WithoutSeparator(panel.dirText)) return;
    panel.Reread();
    // Looked up after the reread, since the new entry is not in the old list. If it is not found,
    // the cursor is not moved.
    const int index = panel.files.IndexOfName(GetFileName(WithoutSeparator(made)));
    if (index >= 0) panel.SetCurrent(index);
    panel.DrawAll();
}

std::string AskGoToDirectory(const TFilePanel& panel) {
    // A panel that shows no disk directory has no path to offer, so the current directory is
    // suggested instead.
    std::string dir = panel.OnDisk() ? panel.dirText : GetDirEx();
    if (InputBox(GetString(Text::ChooseDirectoryTitle), GetString(Text::ChooseDirectoryTitle), dir,
                 kMaxDirectoryLength) != Cmd::Ok) {
        // Cancelling gives an empty string, so the caller has to test for it before going
        // anywhere.
        return {};
    }
    return dir;
}

}  // namespace panels
