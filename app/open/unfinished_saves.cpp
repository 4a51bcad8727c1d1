/*
 * Finishes saves that were cut short and tells the user how each ended. At the start these are two
 * steps: the results wait in a list until ReportUnfinishedSaves shows them and empties it. For a
 * single file about to be opened, finishing and telling happen in one call.
 */
#include "app/open/unfinished_saves.h"

#include <string>
#include <vector>

#include "app/directories.h"
#include "core/files/files.h"
#include "host/files/drives.h"
#include "host/files/native/unfinished_writes.h"
#include "host/text/names.h"
#include "resources/app/open.h"
#include "tui/program/message_box.h"

namespace app {
namespace {

constexpr char kNotesDirectory[] = "/.unfinished";
constexpr int kShownWidth = 60;

std::vector<host::LeftCopy>& FoundAtStart() {
    static std::vector<host::LeftCopy> found;
    return found;
}

// Outside every drive, as the host names it, in the program's text.
std::string Shown(const std::string& hostPath) {
    return tui::FitName(host::TheDrives().DosPathOf(hostPath).value_or(host::ToProgramNames(hostPath)), kShownWidth);
}

void Report(const std::vector<host::LeftCopy>& found) {
    // A target that was put back is named alone; otherwise the warning also names the copy, so
    // that the user can find it.
    for (const host::LeftCopy& left : found) {
        if (left.putBack) {
            tui::ShowWarning(Text::SaveUndone, Shown(left.target));
        } else {
            tui::ShowWarning(Text::SaveCopyKept, Shown(left.target), Shown(left.copy));
        }
    }
}

}  // namespace

void FinishUnfinishedSaves() {
    auto start = core::HostPathOf(StartDirectory());
    if (!start) return;
    while (start->ends_with('/')) start->pop_back();
    // The constant brings its own slash, so those at the end of the start directory went first:
    // "/home/u/" gives "/home/u/.unfinished".
    host::KeepUnfinishedWritesIn(*start + kNotesDirectory);
    FoundAtStart() = host::FinishUnfinishedWrites();
}

void ReportUnfinishedSaves() {
    Report(FoundAtStart());
    FoundAtStart().clear();
}

void FinishUnfinishedSaveOf(std::string_view path) {
    if (const auto hostPath = core::HostPathOf(path)) Report(host::FinishUnfinishedWrites(*hostPath));
}

}  // namespace app
