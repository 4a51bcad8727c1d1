// The file viewer and the screen grab.

#include "app/main/tool.h"
#include "app/open/file_tools.h"
#include "editor/grab/screen_grab.h"
#include "editor/viewer/viewer_window.h"
#include "resources/app/commands.h"

namespace app_main {

Tool ViewerTool() {
    // A screen grab command whose info is 1 passes false to RunScreenGrab, and any other number
    // passes true. Until `connect` has run, FileTools().newViewer is empty and the shell's
    // NewViewerWindow opens no window.
    return {
        .commands = {{Cmd::ScreenGrab, [](tui::TEvent& event) { editor::RunScreenGrab(event.info.Number() != 1); }}},
        .stateRecords = {{StateTag::ViewerSearch, editor::StoreViewerSearch, editor::LoadViewerSearch},
                         {StateTag::ViewerPlace, editor::StoreViewerPlace, editor::LoadViewerPlace}},
        .registerTypes = editor::RegisterViewerTypes,
        .connect = [] { app::FileTools().newViewer = editor::NewViewerWindow; },
        .grabbingScreen = editor::ScreenGrabActive,
    };
}

}  // namespace app_main
