/*
 * Turns the panel's current and selected records into text that others use: quoted shell words for
 * the command line and for a clipboard list, plain names and paths for the user menus. WordFor
 * chooses between a bare name and a full path, and CommandWord turns a path into its quoted host
 * form. The results then travel as messages. CurrentRec may give null, so it is tested before the
 * record is used.
 */
#include "panels/operations/run_names.h"

#include "core/files/paths.h"
#include "host/process/shell_text.h"
#include "panels/panel/file_panel.h"
#include "panels/panel/panel_commands.h"
#include "resources/app/commands.h"
#include "resources/panels/commands.h"
#include "resources/tui/commands.h"
#include "tui/events/keyboard.h"
#include "tui/program/program.h"

namespace panels {

using namespace core;
using namespace tui;

namespace {

// How a name is written: relative to the panel's directory, or with its own.
std::string WordFor(const TFilePanel& panel, const TFileRec& rec, bool withDirectory) {
    // The parent entry is written as the directory that the panel shows, not as the one above it.
    if (rec.IsParent()) return CommandWord(WithSeparator(panel.dirText));
    // Off a disk a bare name does not tell where the file is, so the full path goes out even when
    // nobody asked for it.
    if (withDirectory || !panel.OnDisk()) return CommandWord(rec.FullName());
    return host::ShellWord(rec.longName);
}

}  // namespace

std::string CommandWord(std::string_view path) {
    const host::Result<std::string> hostPath = host::ShellPath(path);
    // A path without a host form gives an empty word, which PasteName takes as a reason to send
    // nothing.
    return hostPath ? host::ShellWord(*hostPath) : std::string();
}

void RunCurrent(TFilePanel& panel, TEvent& event) {
    static_cast<void>(event);
    const FileRecPtr rec = panel.CurrentRec();
    if (!rec) return;
    switch (panel.Kind()) {
        case DriveKind::Archive:
        // A file in an archive or on a tape is opened for viewing through its drive instead of
        // being run by path.
        case DriveKind::Tape: panel.Drive().OpenFile(*rec, Cmd::ViewFile); return;
        case DriveKind::Disk:
            // By its path, so that no program of the same name elsewhere runs instead.
            SendCommand(Application(), Cmd::RunPanelFile, rec->FullName());
            return;
        default: return;
    }
}

void PasteName(TFilePanel& panel, bool withDirectory) {
    const FileRecPtr rec = panel.CurrentRec();
    if (!rec || !CommandLine()) return;
    // Shift can only add the directory; it does not take it away when the caller asked for it.
    const std::string word = WordFor(panel, *rec, withDirectory || ShiftHeld());
    if (!word.empty()) SendCommand(CommandLine(), Cmd::InsertIntoCommandLine, word);
}

void NamesToClipboard(TFilePanel& panel) {
    if (panel.files.Empty()) return;
    std::string text;
    if (panel.Selection().count > 0) {
        for (const FileRecPtr& rec : panel.files) {
            if (!rec->selected) continue;
            // The clipboard line holds them all: a list that lost names would not say so.
            const std::string word = WordFor(panel, *rec, ShiftHeld());
            if (!text.empty()) text += ' ';
            text += word;
        }
    } else if (const FileRecPtr rec = panel.CurrentRec()) {
        // A single name goes out unquoted, since no blank has to part it from a neighbour.
        text = ShiftHeld() || !panel.OnDisk() ? rec->FullName() : rec->longName;
    }
    SendCommand(Application(), Cmd::SetClipboardLine, text);
}

std::string CurrentFileName(const TFilePanel& panel) {
    const FileRecPtr rec = panel.CurrentRec();
    // The test by order relies on DriveKind listing the kinds without a disk directory from
    // ListInArchive on.
    if (!rec || panel.Kind() >= DriveKind::ListInArchive || !panel.GetState(State::Visible)) return {};
    return rec->IsParent() ? std::string(rec->Directory()) : rec->FullName();
}

// A hidden panel leaves `file` as the caller set it. Names are appended to `names`, not put in
// place of what it holds.
void FillPanelFile(const TFilePanel& panel, std::optional<app::PanelFile>& file, std::vector<std::string>* names) {
    if (!panel.GetState(State::Visible)) return;
    const FileRecPtr rec = panel.CurrentRec();
    app::PanelFile entry;
    if (rec) {
        entry.directory = std::string(rec->Directory());
        entry.name = rec->IsParent() ? std::string() : rec->longName;
        entry.shortName = rec->hasShortName ? rec->ShortName() : std::string();
        entry.size = rec->size;
        entry.packedSize = rec->altSize;
        entry.time = rec->time.Clamped();
        entry.attr = rec->attr;
        entry.description = std::string(rec->DescriptionText());
    } else {
        entry.directory = panel.dirText;
        entry.attr = host::FileAttr::Directory;
    }
    file = std::move(entry);
    if (!names) return;
    const bool fullPaths = !panel.OnDisk();
    for (const FileRecPtr& each : panel.files) {
        if (each->selected) names->push_back(fullPaths ? each->FullName() : each->longName);
    }
    // With nothing selected the current file stands in, but only if the vector is still empty; the
    // parent entry does not count as a file.
    if (names->empty() && rec && !rec->IsParent()) names->push_back(fullPaths ? rec->FullName() : rec->longName);
}

}  // namespace panels
