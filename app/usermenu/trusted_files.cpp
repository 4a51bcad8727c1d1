/*
 * Decides whether a command from a file runs at once or only after the user confirms it.
 * MayRunCommandFrom skips the question when the file's owner and mode pass IsTrustedCommandFile
 * and, if the caller asks for it, the file lies in the start directory.
 */
#include "app/usermenu/trusted_files.h"

#include "app/directories.h"
#include "core/files/files.h"
#include "core/files/paths.h"
#include "host/process/process.h"
#include "resources/app/user_menu.h"
#include "tui/program/message_box.h"
#include "tui/text/format.h"

namespace app {
namespace {

using namespace core;

constexpr std::uint32_t kRoot = 0;
constexpr std::uint32_t kWritableByOthers = 0022;
constexpr int kShownWidth = 60;

bool InStartDirectory(std::string_view path) {
    // Both sides get a separator at the end, so that its absence on one does not make equal
    // directories differ.
    return WithSeparator(GetDirPart(FExpandEx(path))) == WithSeparator(StartDirectory());
}

}  // namespace

bool IsTrustedCommandFile(std::string_view path) {
    const auto info = GetFileInfo(path, Links::Follow);
    if (!info) return false;
    // Where the file has no permissions to report, its existence is enough.
    if (!info->permissions) return true;
    const host::Permissions& owner = *info->permissions;
    const bool ownedWell = owner.user == host::CurrentUser() || owner.user == kRoot;
    return ownedWell && (owner.mode & kWritableByOthers) == 0;
}

bool MayRunCommandFrom(std::string_view path, std::string_view command, bool askOutsideStartDirectory) {
    const bool vouched = IsTrustedCommandFile(path) && (!askOutsideStartDirectory || InStartDirectory(path));
    if (vouched) return true;
    return tui::Confirm(Text::RunForeignCommand, tui::FitName(path, kShownWidth), tui::FitName(command, kShownWidth));
}

}  // namespace app
