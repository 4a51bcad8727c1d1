/*
 * Gives windows the editor's colours through palettes that build on each other: the frame and the
 * scroll bar name slots of the window's palette, counted from 1, so a change of its order shifts
 * their colours too. The window's constructor puts in its own frame, while a scroll bar comes from
 * a separate call and belongs to the window it is inserted into.
 */
#include "editor/window/editor_style_window.h"

#include <algorithm>
#include <memory>
#include <utility>

#include "app/settings/editor_settings.h"
#include "core/objects/registry.h"

namespace editor {

using namespace core;
using namespace tui;

namespace {

constexpr std::uint8_t kWindowPalette[] = {70, 64, 65,  66,  67,  68,  69,  71,  72,  73,  74,  75, 76,
                                           77, 78, 164, 182, 183, 184, 185, 189, 190, 191, 197, 198};
constexpr std::uint8_t kFramePalette[] = {1, 1, 8, 9, 10, 10, 10, 9, 15};
constexpr std::uint8_t kScrollBarPalette[] = {11, 12, 12};

constexpr int kBarStart = 31;
constexpr int kBarStartAfterBookmarks = 49;
constexpr int kGripWidth = 2;
constexpr int kShortestBar = 3;

// In a window 80 wide the bar runs from column 31, or 49 with fast bookmarks, up to 78. In one 30
// wide the end is 28 and the start moves left to 25, so that three cells stay.
TRect HorizontalBarBounds(TPoint window) {
    const int start = app::GetEditorSettings().fastBookmark ? kBarStartAfterBookmarks : kBarStart;
    const int end = window.x - kGripWidth;
    return {std::min(start, end - kShortestBar), window.y - 1, end, window.y};
}

}  // namespace

TEditorStyleWindow::TEditorStyleWindow(const TRect& bounds, std::string windowTitle, Numbering numbering)
    : TWindow(bounds, std::move(windowTitle), numbering) {
    InitFrame(std::make_unique<TEditorFrame>(GetExtent()));
}

Palette TEditorStyleWindow::GetPalette() const { return kWindowPalette; }

Palette TEditorFrame::GetPalette() const { return kFramePalette; }

Palette TEditorScrollBar::GetPalette() const { return kScrollBarPalette; }

TEditorScrollBar* NewEditorScrollBar(BarOption direction, TWindow& window) {
    const TPoint size = window.size;
    auto bar = std::make_unique<TEditorScrollBar>(
        direction == BarOption::Vertical ? TRect(size.x - 1, 1, size.x, size.y - 1) : HorizontalBarBounds(size));
    bar->options.Set(Option::PostProcess);
    return window.Insert(std::move(bar));
}

void RegisterEditorStyleViews() {
    RegisterType<TEditorScrollBar>(6343);
    RegisterType<TEditorFrame>(6344);
}

}  // namespace editor
