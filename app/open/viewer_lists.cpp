/*
 * Finds the command that a list file names for a file and runs it in the file's directory. The
 * file's name is matched against the lines, the command's signs are expanded with that file as the
 * active one, and then come the consent for the list and the closing of disk editors. Only after
 * these are the pending action, the view history and the return directory recorded, so a refusal
 * leaves them untouched.
 */
#include "app/open/viewer_lists.h"

#include "app/directories.h"
#include "app/history/histories.h"
#include "app/open/associations.h"
#include "app/run/hand_over.h"
#include "app/run/pending_open.h"
#include "app/run/run_command.h"
#include "app/usermenu/menu_file.h"
#include "app/usermenu/metachars.h"
#include "app/usermenu/panel_files.h"
#include "app/usermenu/trusted_files.h"
#include "core/files/file_utils.h"
#include "core/files/files.h"
#include "core/files/masks.h"
#include "core/files/paths.h"
#include "core/text/strings.h"
#include "host/process/shell_text.h"
#include "resources/app/open.h"
#include "resources/app/run.h"
#include "tui/program/message_box.h"
#include "tui/program/message_window.h"
#include "tui/resources/strings.h"

namespace app {
namespace {

using namespace core;

std::string_view FileNameOf(ViewerList list) {
    switch (list) {
        case ViewerList::Usual: return "QV.VWR";
        case ViewerList::Alternative: return "QVALT.VWR";
        case ViewerList::Editor: return "QV.EDT";
    }
    return {};
}

}  // namespace

// Only the first colon divides a line, so "*.txt: view C:\a" keeps the second in its command. A
// matching line with nothing behind the colon gives an empty command, which still counts as found
// and ends the search.
std::optional<std::string> FindListCommand(const std::vector<std::string>& lines, std::string_view name) {
    for (const std::string& line : lines) {
        const std::size_t colon = line.find(':');
        if (colon == std::string::npos) continue;
        const std::string masks = TrimCopy(line.substr(0, colon));
        if (masks.empty() || masks.front() == ';') continue;
        if (MatchesFileMasks(masks, name)) return TrimCopy(line.substr(colon + 1));
    }
    return std::nullopt;
}

bool RunAssociatedProgram(ViewerList list, std::string_view path) {
    const std::string name = GetFileName(path);
    std::optional<std::string> command;
    std::string source;
    // The list in the current directory goes before the one in the start directory. One that is
    // missing or has no matching line lets the search go on to the next.
    for (const std::string& candidate :
         {MatchCase(std::string(FileNameOf(list))), MatchCase(StartDirectory() + std::string(FileNameOf(list)))}) {
        const auto lines = ReadMenuLines(candidate);
        if (lines && (command = FindListCommand(*lines, name))) {
            source = candidate;
            break;
        }
    }
    if (!command) return false;
    if (command->starts_with('*')) command->erase(0, 1);

    PanelFilesQuery files = AskPanelFiles();
    files.active = PanelFileOf(path);
    host::ShellText text;
    std::string filterName;
    if (!ExpandMetachars(text, *command, files, &filterName)) {
        tui::ShowError(Text::OutOfReach);
        return true;
    }
    // True here means that the request is dealt with, not that a program ran.
    if (!MayRunCommandFrom(source, text.Text(), true) || !CloseDiskEditors()) return true;

    RunState& state = GetRunState();
    // The filter's output opens after the command; a copy from an archive is erased then.
    if (!filterName.empty()) {
        SetPendingOpen(PendingAction::ViewInternally, filterName, path);
    } else if (!state.pendingOpen.empty()) {
        SetPendingErase(path);
    }
    if (list != ViewerList::Editor) AddExternalViewHistory(path, list == ViewerList::Alternative);
    const std::string directory = GetDirPart(FExpandEx(path));
    // Compared without the last separator, so that "C:\A\" and "C:\A" count as one directory and
    // no return is noted.
    if (WithoutSeparator(directory) != WithoutSeparator(GetDirEx())) {
        state.returnDirectory = GetDirEx();
        (void)ChDirPath(directory);
    }
    // The desktop goes only once the program is gone; till then it says why nothing seems to happen.
    const auto message = tui::ShowMessageWindow(
        " " + tui::GetString(list == ViewerList::Editor ? Text::StartingEditor : Text::StartingViewer));
    ExecCommandLine(text.Text());
    return true;
}

}  // namespace app
