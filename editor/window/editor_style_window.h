#pragma once

#include <string>

#include "tui/views/frame.h"
#include "tui/views/scroll_bar.h"
#include "tui/views/window.h"

namespace editor {

// A window in the editor's colours, as those of the editor, the spreadsheet and the disk editor are. Its palette has
// the passive frame (1), a menu bar (2-7), the active frame, title and icons (8-10), scroll bars (11, 12), text and
// block (13, 14), headings (15), and from 16 on the syntax colours.
class TEditorStyleWindow : public tui::TWindow {
public:
    TEditorStyleWindow(const core::TRect& bounds, std::string windowTitle,
                       tui::Numbering numbering = tui::Numbering::Numbered);
    explicit TEditorStyleWindow(core::TStream& stream) : TWindow(stream) {}

    tui::Palette GetPalette() const override;
    bool HidesCommandLine() const override { return true; }
};

class TEditorFrame : public tui::TFrame {
public:
    using TFrame::TFrame;

    tui::Palette GetPalette() const override;
};

class TEditorScrollBar : public tui::TScrollBar {
public:
    using TScrollBar::TScrollBar;

    tui::Palette GetPalette() const override;
};

// Inserts a bar into the window's right edge, or into its bottom edge beside the room for an indicator. It gets the
// cursor keys that the window's current view leaves.
TEditorScrollBar* NewEditorScrollBar(tui::BarOption direction, tui::TWindow& window);

// The frame and the scroll bar.
void RegisterEditorStyleViews();

}  // namespace editor
