/*
 * Searches for a fixed set of file names and offers to erase what it finds, and separately warns
 * about files that were passed over. Both functions gather a list of names first and show no
 * message if it stays empty.
 */
#include "app/desktop/old_resources.h"

#include <array>
#include <string>
#include <utility>
#include <vector>

#include "app/directories.h"
#include "app/run/hand_over.h"
#include "app/run/run_command.h"
#include "app/settings/configuration.h"
#include "app/settings/system_settings.h"
#include "core/files/file_utils.h"
#include "core/files/paths.h"
#include "host/environment.h"
#include "resources/app/desktop.h"
#include "tui/help/help_file.h"
#include "tui/program/message_box.h"
#include "tui/resources/language.h"

namespace app {
namespace {

using namespace core;

constexpr std::array kOldNames{"QV.DLG",    "QVENG.DLG", "QVRUS.DLG", "QV.LNG",   "QVENG.LNG",
                               "QVRUS.LNG", "QV.HLP",    "QVENG.HLP", "QVRUS.HLP"};

std::string ResourceDirectory() {
    const auto named = host::GetHostEnv("DAVIZ");
    // The variable counts only if it starts with a slash; otherwise the start directory is used.
    return named && named->starts_with('/') ? WithSeparator(host::TheDrives().Reach(*named)) : StartDirectory();
}

}  // namespace

void CheckOldResourceFiles() {
    // The flag is set before anything is asked, so finding nothing or declining also counts as
    // checked.
    if (std::exchange(GetSystemSettings().oldResourcesChecked, true)) return;
    MarkConfigChanged();

    std::vector<std::string> paths;
    std::string list;
    for (const std::string name : kOldNames) {
        const std::size_t foundBefore = paths.size();
        for (const std::string& directory :
             {name.ends_with(".HLP") ? StartDirectory() : ResourceDirectory(), ProgramDirectory()}) {
            if (FileExists(directory + name)) paths.push_back(directory + name);
        }
        // A name found in both directories is listed once, though both of its paths are erased.
        if (paths.size() > foundBefore) list += "\x03" + name + '\r';
    }
    if (paths.empty()) return;

    if (!tui::Confirm(Text::EraseOldResources, list)) return tui::ShowInformation(Text::OldResourcesKept);
    for (const std::string& path : paths) EraseFileEx(path);
    // If CloseDiskEditors returns false, the program runs on without a restart.
    if (CloseDiskEditors()) RestartProgram();
}

void ReportPassedOverResourceFiles() {
    // The help file is read only when help is first asked for, so it is tried here.
    tui::THelpFile::Open();
    std::string list;
    for (const std::string& path : tui::TakePassedOverFiles()) list += "\x03" + path + '\r';
    if (list.empty()) return;
    // Drops the last line break; the list is known to be non-empty here.
    list.pop_back();
    tui::ShowWarning(Text::PassedOverResources, list);
}

}  // namespace app
