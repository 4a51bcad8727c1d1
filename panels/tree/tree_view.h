#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "panels/quick/quick_search.h"
#include "panels/tree/dir_tree.h"
#include "panels/tree/tree_cache.h"
#include "panels/window/collapsible_view.h"

namespace tui {
class TScrollBar;
}

namespace panels {

class TTreeInfoLine;

// A drive's directory tree as an indented list with connecting lines. In a panel half its nodes open and close, and
// the other panel follows the cursor; in the choose-directory dialog the whole tree shows.
class TDirTreeView : public TCollapsibleView {
public:
    static constexpr std::uint16_t kObjType = 3330;

    // On the current directory of a drive: 1 is A:, and 0 the current one.
    TDirTreeView(const core::TRect& bounds, int drive, bool collapsible, tui::TScrollBar* bar);
    explicit TDirTreeView(core::TStream& stream);
    void Store(core::TStream& stream) const override;
    void Awaken() override;

    void Draw() override;
    tui::Palette GetPalette() const override;
    void HandleEvent(tui::TEvent& event) override;
    void SetState(tui::State bit, bool enable) override;
    bool Valid(tui::CommandId command) override;

    // Reads the drive's tree, from the disk with `rescan`, and puts the cursor on `path`. False when there is none.
    bool ReadTree(bool rescan);
    // Puts the cursor on a directory of the tree, opening what lies above it.
    void GoToPath(std::string_view path);
    // Also on another drive, whose tree it then shows.
    void ShowDirectory(std::string_view path);
    // The directory under the cursor.
    std::string FocusedPath() const;
    const TDirTreeItem* FocusedItem() const;
    // Opens or closes the directory under the cursor.
    void ToggleFocused();
    bool IsOpen(int row) const;
    int VisibleCount() const { return static_cast<int>(visible_.size()); }
    int Focus() const;

    tui::TScrollBar* scrollBar = nullptr;
    TTreeInfoLine* infoLine = nullptr;
    std::string path;  // where the view stands

private:
    void SetFocus(int row);
    void Announce();
    int RowOf(int treeIndex) const;
    int OpenAncestorsOf(int treeIndex);
    void Open(int row);
    void Close(int row);
    void UpdateScrollBar();
    void ChooseDrive();
    void TreeChangedBelow(std::string_view dir);
    void EraseFocused();
    void CopyFocused(bool move);
    void MakeDirectoryHere();
    void DropFiles(const tui::TEvent& event);
    bool HandleKey(tui::TEvent& event);
    void HandleMouse(tui::TEvent& event);
    bool Search(int from);

    DirTreePtr tree_;
    std::vector<int> visible_;  // indexes into the tree, of the items that show
    char letter_ = 'C';
    bool collapsible_ = false;
    int top_ = 0;
    int hScroll_ = 0;
    std::optional<TQuickSearch> quickSearch_;
};

// The two rows below a tree: the directory under the cursor, its files and their size.
class TTreeInfoLine : public TCollapsibleView {
public:
    static constexpr std::uint16_t kObjType = 3335;

    TTreeInfoLine(const core::TRect& bounds, TDirTreeView* tree);
    explicit TTreeInfoLine(core::TStream& stream);
    void Store(core::TStream& stream) const override;

    void Draw() override;
    tui::Palette GetPalette() const override;
    void HandleEvent(tui::TEvent& event) override;

    TDirTreeView* tree = nullptr;
};

// The tree of the directory tree window, in the colours of a dialog.
class TDirTreeWindowView : public TDirTreeView {
public:
    static constexpr std::uint16_t kObjType = 3333;

    using TDirTreeView::TDirTreeView;

    tui::Palette GetPalette() const override;
};

// The tree in a half of the two-panel window, with its scroll bar and info line.
class TTreePanel : public TDirTreeWindowView {
public:
    static constexpr std::uint16_t kObjType = 3336;

    using TDirTreeWindowView::TDirTreeWindowView;

    void ChangeBounds(const core::TRect& bounds) override;
    tui::Palette GetPalette() const override;
    void Collapse() override;
    void Expand() override;

protected:
    void Retire() override;
};

// Makes the tree panel for the window, which inserts it.
TCollapsibleView* MakeTreePanel(tui::TGroup& window, const core::TRect& bounds);

void RegisterTreeViews();

}  // namespace panels
