#pragma once

#include <cstdint>
#include <string_view>

#include "app/open/file_tools.h"

// Opening a file for viewing or editing, in a window or in the outside program that the user's lists name for it.
// When an outside program runs, these do not return.

namespace app {

enum class ViewerChoice : std::uint8_t {
    Usual,        // Cmd::ViewFile: a program of QV.VWR, a table window, an archive, or the built-in viewer
    Alternative,  // Cmd::ViewFileAlternative: a program of QVALT.VWR, or the built-in viewer
    BuiltIn,      // Cmd::ViewFileInternally
    AsBefore,     // Cmd::ViewFileAsBefore: whichever the view history names
};

enum class EditorChoice : std::uint8_t {
    Usual,        // Cmd::EditFile: the built-in editor, unless the system setup prefers a program of QV.EDT
    Alternative,  // Cmd::EditFileAlternative: the other of the two
};

// Where the settings say so, a window that shows the file already is used again. It is found by the broadcast
// `Cmd::FindViewer` or `Cmd::FindEditor` (resources/app/open.res).
void OpenViewer(ViewerChoice choice, const ViewedFile& file);
void OpenEditor(EditorChoice choice, std::string_view path);
// The built-in editor, whichever the system setup prefers.
void OpenBuiltInEditor(std::string_view path);

// These always make a new window.
void NewViewerWindow(const ViewedFile& file, ViewerMode mode = ViewerMode::Default);
void NewDatabaseWindow(const ViewedFile& file);
void NewSheetWindow(const ViewedFile& file);
// For a copy of something else: the built-in editor, with the file's text and no name.
void OpenCopyInEditor(std::string_view path);

}  // namespace app
