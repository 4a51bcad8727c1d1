/*
 * Saves the program's own files and reports a full disk. Without a desktop there is nowhere to
 * show the message, so the path waits in a list that ReportHeldSaveFailures later shows and
 * empties.
 */
#include "app/own_files.h"

#include <string>
#include <vector>

#include "core/files/files.h"
#include "resources/app/configuration.h"
#include "tui/program/desktop.h"
#include "tui/program/message_box.h"
#include "tui/text/format.h"

namespace app {
namespace {

constexpr int kShownWidth = 60;

std::vector<std::string>& HeldFailures() {
    static std::vector<std::string> held;
    return held;
}

void ReportDiskFull(std::string_view path) { tui::ShowError(Text::OwnFileDiskFull, tui::FitName(path, kShownWidth)); }

}  // namespace

host::Status SaveOwnFile(std::string_view path, std::string_view contents) {
    const host::Status saved = core::SaveFile(path, contents);
    TellIfDiskFull(path, saved);
    return saved;
}

void TellIfDiskFull(std::string_view path, const host::Status& saved) {
    // Other failures leave no trace here; SaveOwnFile's caller learns of them from the status it
    // returns.
    if (saved.Error() != host::DosError::DiskFull) return;
    if (tui::Desktop()) {
        ReportDiskFull(path);
    } else {
        // Each failed save adds an entry, so a path can be held twice.
        HeldFailures().emplace_back(path);
    }
}

void ReportHeldSaveFailures() {
    for (const std::string& path : HeldFailures()) ReportDiskFull(path);
    HeldFailures().clear();
}

}  // namespace app
