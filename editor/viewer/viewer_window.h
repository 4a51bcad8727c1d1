#pragma once

#include <memory>

#include "app/open/file_tools.h"
#include "editor/viewer/file_viewer.h"
#include "tui/views/window.h"

namespace editor {

// The window around a file viewer, with its scroll bar and its indicator. A new one opens where the last one was
// moved to.
class TViewerWindow : public tui::TWindow {
public:
    TViewerWindow(const ViewerSource& source, DisplayMode mode);
    explicit TViewerWindow(core::TStream& stream) : TWindow(stream) {}

    void ChangeBounds(const core::TRect& bounds) override;
    tui::Palette GetPalette() const override;
    bool HidesCommandLine() const override { return true; }

    TFileViewer* Viewer() const;
};

// Where the last viewer window stood, and on how large a desktop: 32 bytes of the desktop file.
struct ViewerPlace {
    core::TRect bounds;
    core::TPoint desktopSize;
};
ViewerPlace& LastViewerPlace();
void StoreViewerPlace(core::TStream& stream);
void LoadViewerPlace(core::TStream& stream);

// The maker that the shell calls for the built-in viewer.
std::unique_ptr<tui::TView> NewViewerWindow(const app::ViewRequest<app::FileViewerState>& request,
                                            app::ViewerMode mode);

void RegisterViewerTypes();

}  // namespace editor
