// The file viewer and the screen grab.

#include "app/open/file_tools.h"
#include "editor/grab/screen_grab.h"
#include "editor/viewer/quick_viewer.h"
#include "editor/viewer/viewer_window.h"
#include "main/tool.h"
#include "panels/window/half_views.h"
#include "resources/app/commands.h"

namespace korvalith {

Tool ViewerTool() {
    return {
        .commands = {{Cmd::ScreenGrab, [](tui::TEvent& event) { editor::RunScreenGrab(event.info.Number() != 1); }}},
        .stateRecords = {{StateTag::ViewerSearch, editor::StoreViewerSearch, editor::LoadViewerSearch},
                         {StateTag::ViewerPlace, editor::StoreViewerPlace, editor::LoadViewerPlace}},
        .registerTypes = editor::RegisterViewerTypes,
        .connect =
            [] {
                app::FileTools().newViewer = editor::NewViewerWindow;
                panels::MakerOf(panels::HalfMode::QuickView) = editor::MakeQuickViewer;
            },
        .grabbingScreen = editor::ScreenGrabActive,
    };
}

}  // namespace korvalith
