/*
 * Puts a collapsible tree, its scroll bar and its info line into a window of their own. They are
 * made in the order in which they need each other, and the tree gets its pointer to the info line
 * last. A directory chosen in the tree reaches the window as a command and goes on to the active
 * file panel.
 */
#include "panels/tree/tree_window.h"

#include "panels/panel/file_panel.h"
#include "panels/tree/tree_view.h"
#include "resources/app/commands.h"
#include "resources/panels/tree_views.h"
#include "resources/tui/commands.h"
#include "tui/dialogs/dialog.h"
#include "tui/resources/strings.h"
#include "tui/views/scroll_bar.h"

namespace panels {

using namespace core;
using namespace tui;

namespace {

constexpr int kInfoRows = 2;

}  // namespace

TDirTreeWindow::TDirTreeWindow(const TRect& bounds, int drive) : TWindow(bounds, GetString(Text::TreeTitle)) {
    // In a window of 50 by 20 the tree takes columns 1 to 48 and rows 1 to 16, the bar lies on the
    // frame in column 49, and the info line has rows 17 and 18.
    const TRect treeArea{1, 1, size.x - 1, size.y - 1 - kInfoRows};
    auto* bar = Insert(std::make_unique<TScrollBar>(TRect{treeArea.b.x, treeArea.a.y, size.x, treeArea.b.y}));
    auto view = std::make_unique<TDirTreeWindowView>(treeArea, drive, true, bar);
    view->growMode = kGrowWithOwner;
    view->helpCtx = Help::TreeWindow;
    tree = Insert(std::move(view));
    auto info = std::make_unique<TTreeInfoLine>(TRect{1, treeArea.b.y, size.x - 1, size.y - 1}, tree);
    info->growMode = {Grow::Top, Grow::Right, Grow::Bottom};
    tree->infoLine = Insert(std::move(info));
    tree->Select();
}

TDirTreeWindow::TDirTreeWindow(TStream& stream) : TWindow(stream) { GetSubViewPtr(stream, tree); }

void TDirTreeWindow::Store(TStream& stream) const {
    TWindow::Store(stream);
    PutSubViewPtr(stream, tree);
}

Palette TDirTreeWindow::GetPalette() const { return DialogPalette(); }

void TDirTreeWindow::HandleEvent(TEvent& event) {
    TWindow::HandleEvent(event);
    if (event.IsKey(Key::Esc)) {
        ClearEvent(event);
        return Close();
    }
    if (event.IsCommand(Cmd::GetWindowTitle)) return event.Answer(title);
    if (event.IsCommand(Cmd::ChangeDirectory)) {
        // The tree's own owner has no files to show; the panel that the user works in does.
        if (TFilePanel* panel = ActivePanel()) SendCommand(panel, Cmd::ChangeDirectory, event.info.Text());
        ClearEvent(event);
    }
}

}  // namespace panels
