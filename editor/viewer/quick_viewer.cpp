/*
 * Places a viewer and its scroll bar side by side in one half of a window, and keeps them so when
 * the half changes size. Both are cut from the same bounds, the bar taking the rightmost column,
 * and the viewer refers to the bar it was made with.
 */
#include "editor/viewer/quick_viewer.h"

#include <memory>

#include "app/settings/viewer_settings.h"
#include "editor/viewer/file_viewer.h"
#include "tui/lists/long_scroll_bar.h"
#include "tui/views/group.h"

using namespace core;
using namespace tui;

namespace editor {
namespace {

// The viewer's part of a half, and its scroll bar's column.
TRect ViewerPart(TRect half) {
    // A half of no width gives a viewer of no width, not a negative one.
    half.b.x = std::max(half.a.x, half.b.x - 1);
    return half;
}

TRect BarPart(const TRect& half) { return {ViewerPart(half).b.x, half.a.y, ViewerPart(half).b.x + 1, half.b.y}; }

}  // namespace

void TQuickViewer::ChangeBounds(const TRect& bounds) {
    SetBounds(ViewerPart(bounds));
    UpdateBytesPerLine();
    BuildLineTable();
    if (scrollBar) scrollBar->Locate(BarPart(bounds));
}

void TQuickViewer::Retire() {
    if (scrollBar) scrollBar->Destroy();
    scrollBar = nullptr;
    TFileViewer::Retire();
}

panels::TCollapsibleView* MakeQuickViewer(TGroup& window, const TRect& bounds) {
    auto* bar = window.Insert(std::make_unique<TLongScrollBar>(BarPart(bounds)));
    const bool hex = app::GetViewerSettings().flags.Has(app::ViewerFlag::QuickViewHex);
    return window.Insert(std::make_unique<TQuickViewer>(ViewerPart(bounds), nullptr, ViewerSource{}, bar, true,
                                                        hex ? DisplayMode::Hex : DisplayMode::Text));
}

}  // namespace editor
