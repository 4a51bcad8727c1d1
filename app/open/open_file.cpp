#include "app/open/open_file.h"

#include <type_traits>
#include <variant>

#include "app/desktop/editor_place.h"
#include "app/directories.h"
#include "app/history/histories.h"
#include "app/open/unfinished_saves.h"
#include "app/open/viewer_lists.h"
#include "app/run/hand_over.h"
#include "app/run/pending_open.h"
#include "app/settings/editor_settings.h"
#include "app/settings/system_settings.h"
#include "app/settings/viewer_settings.h"
#include "core/files/file_utils.h"
#include "core/files/files.h"
#include "core/files/paths.h"
#include "core/text/letter_case.h"
#include "resources/app/open.h"
#include "tui/program/desktop.h"
#include "tui/program/message_box.h"
#include "tui/program/program.h"
#include "tui/settings.h"

namespace app {
namespace {

using namespace core;
using namespace tui;

constexpr int kExternalViewer = 32;
constexpr int kAlternativeViewer = 64;
constexpr int kFoundAnswer = 2;
constexpr int kShownAnswer = kFileShownAnswer;

// A window that shows the file already may do instead, where the settings say so. True when it did.
bool ReusedWindow(WindowReuse reuse, CommandId find, std::string_view path) {
    if (reuse == WindowReuse::Never) return false;
    const std::int64_t answer = Broadcast(Desktop(), find, std::string(path)).Number();
    if (answer != kFoundAnswer && answer != kShownAnswer) return false;
    if (reuse == WindowReuse::Always || answer == kFoundAnswer || !Confirm(Text::OpenAnotherWindow)) {
        GetRunState().pendingOpen.clear();
        return true;
    }
    return false;
}

void Insert(std::unique_ptr<TView> window) {
    if (window && Application()) Application()->InsertWindow(std::move(window));
}

ViewedFile Expanded(const ViewedFile& file) {
    ViewedFile full = file;
    full.path = FExpandEx(file.path);
    if (full.title.empty()) full.title = full.path;
    full.isTempCopy = IsTempCopy(full.path);
    return full;
}

// The window's place and state as the view history keeps them, when the user wants them back.
template <class State>
ViewRequest<State> RequestFor(const ViewedFile& file) {
    ViewRequest<State> request{.file = Expanded(file)};
    const ViewHistoryEntry* entry = FindViewHistory(request.file.title);
    const State* state = entry ? std::get_if<State>(&entry->state) : nullptr;
    if (!state) return request;
    request.bounds = FitBoundsToDesktop(entry->place.bounds, entry->place.desktopSize);
    request.earlier = *state;
    if constexpr (std::is_same_v<State, FileViewerState>) {
        if (!UiSettings().Has(InterfaceOption::KeepViewerPosition)) request.earlier->position = 0;
    }
    return request;
}

// The output of a filter is shown under the name of the file that went in. When that was a copy made for the filter,
// as of a file inside an archive, it has served.
void DropFilteredCopy(const ViewedFile& file) {
    const std::string name = GetFileName(file.path);
    const std::size_t dot = name.rfind('.');
    if (dot == std::string::npos || !EqualsNoCase(name.substr(dot), ".FLT")) return;
    if (file.title.empty() || EqualsNoCase(GetFileName(file.title), name)) return;
    EraseTempCopy(file.title);
}

}  // namespace

void NewViewerWindow(const ViewedFile& file, ViewerMode mode) {
    DropFilteredCopy(file);
    if (const auto& make = FileTools().newViewer) Insert(make(RequestFor<FileViewerState>(file), mode));
}

void NewDatabaseWindow(const ViewedFile& file) {
    if (const auto& make = FileTools().newDatabase) Insert(make(RequestFor<DbfViewState>(file)));
}

void NewSheetWindow(const ViewedFile& file) {
    if (const auto& make = FileTools().newSheet) Insert(make(RequestFor<SheetViewState>(file)));
}

namespace {

// The place of the last editor, where the user wants editors to keep one, else the whole desktop.
TRect EditorBounds() {
    const TRect whole = Desktop()->GetExtent();
    if (!UiSettings().Has(InterfaceOption::KeepEditorPosition)) return whole;
    EditorPlace& place = GetEditorPlace();
    if (place.bounds.Empty()) {
        place.desktopSize = Desktop()->size;
        return whole;
    }
    return FitBoundsToDesktop(place.bounds, place.desktopSize);
}

// A table by its extension or by how it was viewed before, or an archive entered as a drive.
bool OpenTableViewer(const ViewedFile& file) {
    TFileTools& tools = FileTools();
    const std::string name = GetFileName(file.path);
    const std::string ext = name.substr(std::min(name.rfind('.'), name.size()));
    const ViewHistoryEntry* entry = FindViewHistory(file.title);
    const bool wasDatabase = entry && std::holds_alternative<DbfViewState>(entry->state);
    const bool wasSheet = entry && std::holds_alternative<SheetViewState>(entry->state);
    if ((EqualsNoCase(ext, ".DBF") || wasDatabase) && tools.newDatabase) {
        NewDatabaseWindow(file);
        return true;
    }
    if ((EqualsNoCase(ext, ".WKZ") || wasSheet) && tools.newSheet) {
        NewSheetWindow(file);
        return true;
    }
    return tools.openFileAsDrive && tools.openFileAsDrive(file);
}

}  // namespace

void OpenViewer(ViewerChoice choice, const ViewedFile& given) {
    const ViewedFile file = Expanded(given);
    FinishUnfinishedSaveOf(file.path);
    if (ReusedWindow(GetViewerSettings().reuseViewers, Cmd::FindViewer, file.path)) return;

    int kind = -1;
    if (choice == ViewerChoice::AsBefore) {
        if (const ViewHistoryEntry* entry = FindViewHistory(file.title)) {
            const auto* external = std::get_if<ExternalViewerState>(&entry->state);
            kind = external ? (external->alternative ? kAlternativeViewer : kExternalViewer) : 0;
        }
    }
    const bool alternative = choice == ViewerChoice::Alternative || kind == kAlternativeViewer;
    const bool externalFirst = !GetSystemSettings().flags.Has(SystemFlag::InternalViewer);
    const bool tryExternal = choice == ViewerChoice::Alternative ||
                             (choice != ViewerChoice::BuiltIn &&
                              (kind == kExternalViewer || kind == kAlternativeViewer || (kind == -1 && externalFirst)));
    if (tryExternal && RunAssociatedProgram(alternative ? ViewerList::Alternative : ViewerList::Usual, file.path)) {
        return;
    }
    if (choice != ViewerChoice::BuiltIn && !alternative && OpenTableViewer(file)) return;
    // With the built-in viewer preferred, a program of the list still comes before it.
    if (choice == ViewerChoice::Usual && !tryExternal && RunAssociatedProgram(ViewerList::Usual, file.path)) return;
    NewViewerWindow(file);
}

void OpenEditor(EditorChoice choice, std::string_view name) {
    // A path inside an archive is edited as a copy, by whoever extracted it.
    if (name.size() > 2 && name.find(':', 2) != std::string_view::npos) return;
    const std::string path = FExpandEx(name);
    FinishUnfinishedSaveOf(path);
    const bool builtInFirst =
        GetSystemSettings().flags.Has(SystemFlag::InternalEditor) == (choice == EditorChoice::Usual);
    if (!builtInFirst && FileExists(path) && RunAssociatedProgram(ViewerList::Editor, path)) return;
    if (ReusedWindow(GetEditorSettings().reuseEditors, Cmd::FindEditor, path)) return;

    const auto& make = FileTools().newEditor;
    if (!make || !Desktop()) return;
    EditRequest request{.path = path, .bounds = EditorBounds()};
    const std::string codePage = UpStrCopy(GetEditorSettings().defCodePage);
    if (codePage == "DOS") request.codePage = 1;
    if (codePage == "WIN") request.codePage = 2;
    if (codePage == "KOI") request.codePage = 3;
    if (const EditHistoryEntry* entry = FindEditHistory(path)) {
        request.bounds = FitBoundsToDesktop(entry->place.bounds, entry->place.desktopSize);
        request.earlier = entry->state;
        // Without a kept place, only the bookmarks and the options come back.
        if (!UiSettings().Has(InterfaceOption::KeepEditorPosition)) {
            request.earlier->cursor = request.earlier->delta = {};
            request.earlier->block = {};
        }
    }
    Insert(make(request));
}

void OpenBuiltInEditor(std::string_view path) {
    const bool usualIsBuiltIn = GetSystemSettings().flags.Has(SystemFlag::InternalEditor);
    OpenEditor(usualIsBuiltIn ? EditorChoice::Usual : EditorChoice::Alternative, path);
}

void OpenCopyInEditor(std::string_view path) {
    const auto& make = FileTools().newEditor;
    if (make && Desktop()) Insert(make({.path = FExpandEx(path), .unnamed = true, .bounds = Desktop()->GetExtent()}));
}

}  // namespace app
