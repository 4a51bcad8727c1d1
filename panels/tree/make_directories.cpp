/*
 * Turns typed names into directories on disk and tells the rest of the program about them.
 * MakeDirectories splits the dialog's text and hands each expanded name to MakeDirPath, which
 * looks for the missing levels, makes them from the top down and queues each one for the drive's
 * tree file. After each name that succeeds, the panels are reread and TreeChanged goes out with
 * the directory that holds the topmost new level.
 */
#include "panels/tree/make_directories.h"

#include "app/settings/confirmations.h"
#include "core/files/files.h"
#include "core/files/name_column.h"
#include "core/files/paths.h"
#include "core/system/memory.h"
#include "core/text/letter_case.h"
#include "core/text/strings.h"
#include "panels/drives/drive.h"
#include "panels/tree/tree_cache.h"
#include "resources/app/commands.h"
#include "resources/panels/tree.h"
#include "tui/program/all_views.h"
#include "tui/program/message_box.h"
#include "tui/resources/dialogs.h"

namespace panels {
namespace {

using namespace core;
using namespace tui;

constexpr int kPathWidth = 40;

// Where the names below the root begin: after "C:\", or a network path's server and share.
std::size_t FirstComponent(std::string_view path) {
    if (HasDrive(path)) return std::min<std::size_t>(3, path.size());
    if (path.size() > 2 && IsSeparator(path[0]) && IsSeparator(path[1])) return GetRootPath(path).size();
    return 0;
}

bool MayMake(std::string_view path) {
    if (!app::ConfirmOptions().Has(app::ConfirmOption::CreateDirectory)) return true;
    return Confirm(Text::ConfirmMakeDirectory, FitName(WithoutSeparator(path), kPathWidth));
}

}  // namespace

MadePath MakeDirPath(std::string_view path, bool ask) {
    // Closing dots are dropped, so "C:\new." becomes "C:\new"; a dot right after a separator
    // stays, as it is the whole name.
    std::string full = WithoutSeparator(FExpandEx(path));
    while (full.size() > 1 && full.ends_with('.') && !IsSeparator(full[full.size() - 2])) full.pop_back();
    const std::size_t start = FirstComponent(full);
    if (start == 0) return {};

    // The levels that are there already are passed over; a file in the way of one is an error.
    std::vector<std::size_t> missing;
    // Each `end` is the length of one level's path. For "C:\a\b" it starts at 3, then becomes 4
    // ("C:\a") and 6 (the whole); `end + 1` steps over the separator where the last level stopped.
    for (std::size_t end = start; end < full.size();) {
        end = std::min(full.find_first_of("\\/", end + 1), full.size());
        const std::string level = full.substr(0, end);
        const auto info = GetFileInfo(level);
        if (info && info->attr.Has(FileAttr::Directory)) continue;
        if (info || (info.Error() != DosError::FileNotFound && info.Error() != DosError::PathNotFound)) {
            ShowError(info ? Text::NotADirectory : Text::CannotMakeDirectory, FitName(level, kPathWidth));
            return {};
        }
        missing.push_back(end);
    }
    if (missing.empty()) return {.exists = true};

    // With only "C:\a" there, "C:\a\b\c" has the missing ends 6 and 8, and the last separator
    // before 6 gives 5, the length of "C:\a\". When just the last level is missing, this is 0.
    MadePath made{.existingLength =
                      missing.front() == full.size() ? 0 : full.find_last_of("\\/", missing.front() - 1) + 1};
    if (ask && !MayMake(full)) return {};
    for (std::size_t end : missing) {
        const std::string level = full.substr(0, end);
        if (!MkDirEx(level)) {
            ShowError(Text::CannotMakeDirectory, FitName(level, kPathWidth));
            return {};
        }
        // Queued parent first, because a tree file takes a new directory only when its parent is
        // already in the tree.
        UpdateTreeFile(level, false);
    }
    made.exists = true;
    return made;
}

std::vector<std::string> SplitDirectoryList(std::string_view list) {
    std::vector<std::string> names;
    std::string name;
    bool quoted = false;
    // The text `a;"b;c";;d` gives a, b;c and d. A quote left open makes all the rest one name.
    for (char c : list) {
        if (c == '"') {
            quoted = !quoted;
        } else if (c == ';' && !quoted) {
            names.push_back(std::exchange(name, {}));
        } else {
            name += c;
        }
    }
    names.push_back(std::move(name));
    std::erase_if(names, [](const std::string& each) { return each.empty(); });
    return names;
}

std::string MakeDirectories() {
    if (LowMemory()) return {};
    Dlg::MakeDirectoryData data;
    const CommandId answer = ExecResource(Dlg::MakeDirectory, data);
    if (answer == Cmd::Yes) UpStr(data.names);
    if (answer == Cmd::No) LowStr(data.names);
    if (answer != Cmd::Ok && answer != Cmd::Yes && answer != Cmd::No) return {};
    TrimRight(data.names);

    std::string first;
    for (const std::string& name : SplitDirectoryList(data.names)) {
        const std::string full = WithoutSeparator(FExpandEx(name));
        const MadePath made = MakeDirPath(full, false);
        // The first failure ends the whole list; the names before it stay made.
        if (!made) break;
        if (first.empty()) first = full;
        const std::string changed =
            made.existingLength > 0 ? WithoutSeparator(full.substr(0, made.existingLength)) : GetDirPart(full);
        RereadPanelsForPath(WithoutSeparator(changed));
        MessageAllViews(EventKind::Command, Cmd::TreeChanged, WithoutSeparator(changed));
    }
    // A name that failed halfway has queued levels but sent no TreeChanged, so they are written
    // here.
    FlushTreeFiles();
    MessageAllViews(EventKind::Command, Cmd::CurrentDirChanged);
    return first;
}

}  // namespace panels
