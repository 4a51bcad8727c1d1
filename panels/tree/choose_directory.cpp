/*
 * Builds a dialog with a directory tree, its scroll bar and an info line, runs it, and returns the
 * path under the focus.
 */
#include "panels/tree/choose_directory.h"

#include "panels/tree/tree_view.h"
#include "resources/panels/tree_views.h"
#include "resources/tui/commands.h"
#include "tui/dialogs/dialog.h"
#include "tui/program/program.h"
#include "tui/resources/dialogs.h"
#include "tui/views/scroll_bar.h"

namespace panels {

using namespace core;
using namespace tui;

std::string SelectDirByTree(std::string_view title, int drive) {
    auto dialog = LoadDialog(Dlg::ChooseDirectory);
    if (!dialog) return {};
    if (!title.empty()) dialog->title = std::string(title);
    const TRect area = Dlg::ChooseDirectoryData::kTree;
    auto* bar = dialog->Insert(std::make_unique<TScrollBar>(TRect{area.b.x, area.a.y, area.b.x + 1, area.b.y}));
    auto tree = std::make_unique<TDirTreeView>(area, drive, false, bar);
    // Tested before the dialog owns the tree; a tree that is not valid ends the call with an empty
    // path.
    if (!tree->Valid(Cmd::Valid)) return {};
    TDirTreeView* view = dialog->Insert(std::move(tree));
    view->infoLine = dialog->Insert(std::make_unique<TTreeInfoLine>(Dlg::ChooseDirectoryData::kInfo, view));
    view->Select();
    if (dialog.Exec() != Cmd::Ok) return {};
    // The dialog still owns the view here, so the path is read before it goes.
    return view->FocusedPath();
}

}  // namespace panels
