#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "app/history/history_entry.h"
#include "app/open/viewed_file.h"
#include "core/objects/geometry.h"

namespace tui {
class TView;
}

// The windows in which a file can be opened, as the shell sees them. Each tool fills in its own maker in its `connect`
// hook; a tool that is not wired is absent. A maker reports its own failure and gives null. The shell validates the
// window and puts it on the desktop.

namespace app {

enum class ViewerMode : std::uint8_t { Default, Text, Hex };

// `bounds` and `earlier` come from the view history. Without them the window takes its own defaults.
template <class State>
struct ViewRequest {
    ViewedFile file;  // a full path, and a title that is never empty
    std::optional<core::TRect> bounds;
    std::optional<State> earlier;
};

struct EditRequest {
    std::string path;  // a full path; the file need not exist
    // The file is a copy of something else: load its text, and leave the editor without a name.
    bool unnamed = false;
    core::TRect bounds;
    // By the setting `DefCodePage`: 1 DOS, 2 Windows, 3 KOI8-R; none for the editor's own default.
    std::optional<std::uint8_t> codePage;
    // From the edit history, with its positions cleared if the user does not want them. Its code page goes first.
    std::optional<EditorState> earlier;
};

struct TFileTools {
    using Window = std::unique_ptr<tui::TView>;

    // The earlier position is 0 if the user does not want it back; it may lie beyond the file's end.
    std::function<Window(const ViewRequest<FileViewerState>&, ViewerMode)> newViewer;
    std::function<Window(const ViewRequest<DbfViewState>&)> newDatabase;
    std::function<Window(const ViewRequest<SheetViewState>&)> newSheet;
    std::function<Window(const EditRequest&)> newEditor;

    // Enters an archive or a tape catalogue in the active panel. False, silently, for any other file.
    std::function<bool(const ViewedFile&)> openFileAsDrive;
};

inline TFileTools& FileTools() {
    static TFileTools tools;
    return tools;
}

}  // namespace app
