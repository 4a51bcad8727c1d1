/*
 * Carries one action on a file over to the program's return from a command, and keeps the list of
 * temporary files that may be erased. `SetPendingOpen` and `SetPendingErase` write the same text
 * in the run state, so the later call wins. `CarryOutPendingOpen` takes such a text apart and
 * sends a command, posts one or erases a copy, depending on its first character and on whether the
 * last job failed.
 */
#include "app/run/pending_open.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "app/directories.h"
#include "app/run/hand_over.h"
#include "app/run/run_command.h"
#include "core/files/file_utils.h"
#include "core/streams/stream.h"
#include "host/process/loader_link.h"
#include "resources/app/commands.h"
#include "tui/program/program.h"

namespace app {
namespace {

using namespace core;

constexpr char kTitleMark = '|';

// A text whose first character is not listed here is taken for a path to erase, so a new mark must
// be a character that no full path begins with.
constexpr std::pair<PendingAction, tui::CommandId> kOpeners[] = {
    {PendingAction::View, Cmd::ViewFile},
    {PendingAction::ViewAlternative, Cmd::ViewFileAlternative},
    {PendingAction::ViewInternally, Cmd::ViewFileInternally},
    {PendingAction::ViewText, Cmd::ViewFileAsText},
    {PendingAction::ViewHex, Cmd::ViewFileAsHex},
    {PendingAction::ViewDatabase, Cmd::ViewFileAsDatabase},
    {PendingAction::ViewSheet, Cmd::ViewFileAsSheet},
    {PendingAction::ReadListing, Cmd::ReadExternalListing},
    {PendingAction::OpenArchive, Cmd::OpenArchiveCopy},
    {PendingAction::ForgetDescriptions, Cmd::ForgetMovedDescriptions},
    {PendingAction::PlaceUnpacked, Cmd::PlaceUnpacked},
};

// The loader keeps the list, so no file on disk can add to it.
std::vector<std::string>& TempCopies() { return host::TheLoader().welcome.memo.tempCopies; }

bool IsInWorkDirectory(std::string_view path) {
    return IsInside(path, TempDirectory()) || IsInside(path, SwapDirectory());
}

}  // namespace

void SetPendingOpen(PendingAction action, std::string_view path, std::string_view title) {
    std::string text = static_cast<char>(action) + std::string(path);
    // The 1 is for the mark between path and title. A title that does not fit is dropped whole,
    // and the path is kept.
    const bool titleFits = text.size() + 1 + title.size() <= TStream::kMaxStrLength;
    if (!title.empty() && titleFits) text += kTitleMark + std::string(title);
    GetRunState().pendingOpen = std::move(text);
}

// The path goes in without an action mark, which makes `CarryOutPendingOpen` erase it. For any
// other file the empty text cancels what was pending.
void SetPendingErase(std::string_view path) { GetRunState().pendingOpen = IsTempCopy(path) ? FExpandEx(path) : ""; }

bool CarryOutPendingOpen(std::string_view text) {
    if (text.empty()) return false;
    const auto isWanted = [mark = text.front()](const auto& opener) { return static_cast<char>(opener.first) == mark; };
    const auto* opener = std::find_if(std::begin(kOpeners), std::end(kOpeners), isWanted);
    if (opener == std::end(kOpeners)) {
        EraseTempCopy(text);
        return false;
    }

    text.remove_prefix(1);
    if (LastJobFailed() && opener->first == PendingAction::PlaceUnpacked) {
        // At once: what the archivers half wrote goes before anything else is shown, such as the failure's report.
        tui::SendCommand(tui::Application(), opener->second, std::string(text));
        return false;
    }
    if (LastJobFailed()) {
        // The title is cut off, since the list holds bare paths. Without a mark `find` returns
        // npos and the whole text is the path.
        EraseTempCopy(text.substr(0, text.find(kTitleMark)));
        return false;
    }
    tui::Application()->PutCommand(opener->second, text);
    return true;
}

bool ClaimTempCopy(std::string_view path) {
    // This also drops an earlier claim. A file still present afterwards belongs to somebody else
    // or could not be erased, and the claim fails either way.
    EraseTempCopy(path);
    if (!IsInWorkDirectory(path) || GetFileInfo(path, Links::Keep)) return false;
    AdoptTempCopy(path);
    return true;
}

void AdoptTempCopy(std::string_view path) {
    // Full paths are stored and compared, so a relative spelling finds the same entry, and no path
    // is entered twice.
    if (IsInWorkDirectory(path) && !IsTempCopy(path)) TempCopies().push_back(FExpandEx(path));
}

bool IsTempCopy(std::string_view path) {
    return std::find(TempCopies().begin(), TempCopies().end(), FExpandEx(path)) != TempCopies().end();
}

void EraseTempCopy(std::string_view path) {
    // The claim goes first and is gone even if the file cannot be erased.
    if (std::erase(TempCopies(), FExpandEx(path)) > 0) EraseFileEx(path);
}

void EraseAllTempCopies() {
    // The list is emptied before the first file is erased, and the loop runs over the old
    // contents.
    for (const std::string& path : std::exchange(TempCopies(), {})) EraseFileEx(path);
}

}  // namespace app
