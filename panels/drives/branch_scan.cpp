/*
 * Collects the files of a whole directory tree into one sorted list. Walk keeps the directories
 * still to be read on a stack instead of calling itself, and ScanBranch sorts the result and
 * reports what could not be read. Low memory or Esc ends the walk early, and the files found so
 * far are kept.
 */
#include "panels/drives/branch_scan.h"

#include "core/files/files.h"
#include "core/files/paths.h"
#include "core/system/memory.h"
#include "panels/drives/directory_scan.h"
#include "panels/drives/drive.h"
#include "panels/records/file_rec_factory.h"
#include "resources/panels/drives.h"
#include "tui/program/message_box.h"
#include "tui/program/message_window.h"
#include "tui/resources/strings.h"

namespace panels {
namespace {

using namespace core;
using namespace tui;

constexpr int kPathWidth = 50;
constexpr int kTicksBetweenEscTests = 1;

// Gives the directories that could not be read.
std::vector<std::string> Walk(std::string_view top, ScannedBranch& branch) {
    const auto window = NewMessageWindow(GetString(Text::Reading));
    TTickTimer escTest = NewTimer(kTicksBetweenEscTests);
    FileRecFactory factory;
    std::vector<std::string> unreadable;

    for (std::vector<SharedPath> pending{SharePath(WithoutSeparator(FExpandEx(top)))}; !pending.empty();) {
        const SharedPath dir = std::move(pending.back());
        // The newest directory is taken first, so the walk goes down into a subtree before it
        // turns to the directories found earlier.
        pending.pop_back();
        const auto listing = ListDirectory(*dir);
        if (!listing) {
            // An unreadable directory is noted and the walk goes on with the rest.
            unreadable.push_back(*dir);
            continue;
        }

        for (const DirEntry entry : *listing) {
            // Tested for each entry, since one large directory alone could use up the memory. Esc,
            // in contrast, leaves incomplete false.
            if ((branch.incomplete = LowMemory())) return unreadable;
            if (entry.IsParent() || !IsShown(entry)) continue;
            if (entry.IsSubdirectory()) {
                pending.push_back(SharePath(MakePath(*dir, entry.name)));
            } else {
                // All files of one directory share its path.
                branch.files.Append(factory.Make(entry, dir));
            }
        }

        if (!TimerExpired(escTest)) continue;
        escTest = NewTimer(kTicksBetweenEscTests);
        UpdateMessageWindow(window.get());
        if (EscPressed()) break;
    }
    return unreadable;
}

}  // namespace

ScannedBranch ScanBranch(std::string_view dir) {
    ScannedBranch branch;
    const std::vector<std::string> unreadable = Walk(dir, branch);
    branch.files.Sort();
    if (!unreadable.empty()) {
        // The warning gives the number of directories but names just the first. It comes after
        // Walk has returned, when its message window is no longer in use.
        ShowWarning(Text::BranchLacksDirectories, unreadable.size(), FitName(unreadable.front(), kPathWidth));
    }
    return branch;
}

}  // namespace panels
