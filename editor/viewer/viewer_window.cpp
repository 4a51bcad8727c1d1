/*
 * Builds the window that holds a file viewer, its scroll bar and its indicator row, and remembers
 * where such a window last stood. The place is one static record shared by all viewer windows:
 * StartBounds reads it for a new window, ChangeBounds updates it, and the store and load functions
 * carry it through a stream. NewViewerWindow is the way in for a view request and returns either a
 * working window or null.
 */
#include "editor/viewer/viewer_window.h"

#include "core/objects/registry.h"
#include "editor/viewer/viewer_indicator.h"
#include "resources/editor/viewer.h"
#include "resources/tui/commands.h"
#include "tui/lists/long_scroll_bar.h"
#include "tui/program/desktop.h"
#include "tui/program/message_box.h"
#include "tui/resources/strings.h"
#include "tui/settings.h"

using namespace core;
using namespace tui;

namespace editor {
namespace {

constexpr std::uint8_t kWindowPalette[] = {112, 113, 114, 115, 116, 117, 118, 199, 200, 201, 202, 203, 204};

TRect StartBounds() {
    ViewerPlace& place = LastViewerPlace();
    TDesktop* desktop = Desktop();
    const TRect whole = desktop ? desktop->GetExtent() : TRect(0, 0, 80, 23);
    // With no usable place, or with the option off, the shared record itself is reset to the whole
    // desktop, not just the result.
    if (place.bounds.Empty() || !UiSettings().interfaceOptions.Has(InterfaceOption::KeepViewerPosition)) {
        place = {whole, whole.b};
    }
    return FitBoundsToDesktop(place.bounds, place.desktopSize);
}

}  // namespace

ViewerPlace& LastViewerPlace() {
    static ViewerPlace place;
    return place;
}

void StoreViewerPlace(TStream& stream) {
    const ViewerPlace& place = LastViewerPlace();
    stream.WriteRect(place.bounds);
    // The size travels as the far corner of a rectangle starting at zero, and LoadViewerPlace
    // takes it back from there.
    stream.WriteRect({{}, place.desktopSize});
}

void LoadViewerPlace(TStream& stream) {
    const TRect bounds = stream.ReadRect();
    const TRect desktop = stream.ReadRect();
    // Both rectangles are read before the check, so a failed read leaves the earlier place
    // untouched.
    if (stream.Ok()) LastViewerPlace() = {bounds, desktop.b};
}

TViewerWindow::TViewerWindow(const ViewerSource& source, DisplayMode mode)
    : TWindow(StartBounds(), source.title.empty() ? source.fileName : source.title, Numbering::None) {
    flags.Set(WindowFlag::FullWidth);
    options.Set(Option::Tileable);
    // The creation order matters: the viewer takes the bar, the indicator takes the viewer, and
    // only then can the viewer be given its indicator.
    auto* bar = Insert(std::make_unique<TLongScrollBar>(TRect(size.x - 1, 1, size.x, size.y - 1)));
    bar->growMode = {Grow::Left, Grow::Right, Grow::Bottom};
    TRect inside = GetExtent();
    inside.Grow(-1, -1);
    auto* viewer = Insert(std::make_unique<TFileViewer>(inside, nullptr, source, bar, false, mode));
    // Lies on the bottom frame row, clear of the corners: in a window of 80 by 23 it covers
    // columns 1 to 77 of row 22.
    auto* indicator = Insert(std::make_unique<TViewerIndicator>(TRect(1, size.y - 1, size.x - 2, size.y), viewer));
    viewer->indicator = indicator;
    viewer->Select();
}

TFileViewer* TViewerWindow::Viewer() const {
    // Child views are numbered from 1 here, so the loop includes Count itself.
    for (int index = 1; index <= Count(); ++index) {
        if (auto* viewer = dynamic_cast<TFileViewer*>(At(index))) return viewer;
    }
    return nullptr;
}

void TViewerWindow::ChangeBounds(const TRect& bounds) {
    TWindow::ChangeBounds(bounds);
    // A modal window does not overwrite the place remembered for ordinary ones.
    if (GetState(State::Modal)) return;
    if (TDesktop* desktop = Desktop()) LastViewerPlace() = {GetBounds(), desktop->size};
}

Palette TViewerWindow::GetPalette() const { return kWindowPalette; }

std::unique_ptr<TView> NewViewerWindow(const app::ViewRequest<app::FileViewerState>& request, app::ViewerMode mode) {
    const DisplayMode display = mode == app::ViewerMode::Hex ? DisplayMode::Hex : DisplayMode::Text;
    auto window = std::make_unique<TViewerWindow>(
        ViewerSource{request.file.path, request.file.title, request.file.isTempCopy}, display);
    if (request.bounds) window->Locate(*request.bounds);
    TFileViewer* viewer = window->Viewer();
    // Checked before the earlier state is applied; on failure the user sees the error and the
    // window is destroyed on return.
    if (!viewer || !viewer->Valid(kNoCommand)) {
        ShowError(Text::CannotOpenToView, request.file.title.empty() ? request.file.path : request.file.title);
        return nullptr;
    }
    if (request.earlier) {
        app::FileViewerState earlier = *request.earlier;
        // An explicitly requested mode wins over the saved one; for other modes the saved display
        // mode stays.
        if (mode == app::ViewerMode::Hex) earlier.displayMode = static_cast<int>(DisplayMode::Hex);
        if (mode == app::ViewerMode::Text) earlier.displayMode = static_cast<int>(DisplayMode::Text);
        viewer->TakeState(earlier);
    }
    return window;
}

void RegisterViewerTypes() {
    // The numbers identify the types in streams, so each must be unique and stay unchanged for
    // stored views to load.
    RegisterType<TFileViewer>(3370);
    RegisterType<TViewerWindow>(3371);
    RegisterType<TQuickViewer>(3373);
    RegisterType<TViewerIndicator>(3570);
}

}  // namespace editor
