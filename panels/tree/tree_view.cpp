/*
 * Shows a drive's directories as an indented list, moves a cursor through it and sends the chosen
 * directory to the owner. tree_ is a flat list in depth-first order, visible_ holds the indexes of
 * the items that show, in ascending order, and the cursor row is the value of the scroll bar.
 * Cursor moves change that bar, its broadcast comes back to HandleEvent, and Announce then renews
 * path and tells the info line. ReadTree has to succeed first: without a tree, HandleEvent stops
 * after the base class.
 */
#include "panels/tree/tree_view.h"

#include <algorithm>

#include "app/desktop/trash_can.h"
#include "app/panel_cues.h"
#include "app/settings/configuration.h"
#include "app/settings/panel_settings.h"
#include "core/files/files.h"
#include "core/files/name_column.h"
#include "core/files/paths.h"
#include "core/objects/registry.h"
#include "core/streams/stream.h"
#include "core/text/letter_case.h"
#include "core/text/numbers.h"
#include "core/time/dates.h"
#include "panels/drives/drive_menu.h"
#include "panels/panel/file_panel.h"
#include "panels/quick/quick_dirs.h"
#include "panels/tools/copy_tool.h"
#include "panels/tools/erase_tool.h"
#include "panels/tree/dir_tree.h"
#include "panels/tree/make_directories.h"
#include "panels/tree/tree_cache.h"
#include "panels/tree/tree_window.h"
#include "resources/app/commands.h"
#include "resources/panels/commands.h"
#include "resources/panels/drives.h"
#include "resources/panels/file_panel.h"
#include "resources/panels/tree_views.h"
#include "resources/tui/commands.h"
#include "tui/events/keyboard.h"
#include "tui/program/all_views.h"
#include "tui/program/message_box.h"
#include "tui/program/program.h"
#include "tui/resources/strings.h"
#include "tui/views/command_set.h"
#include "tui/views/dialog_data.h"
#include "tui/views/scroll_bar.h"

namespace panels {

using namespace core;
using namespace tui;

namespace {

constexpr std::array<std::uint8_t, 7> kPanelTreePalette{0x0F, 0x10, 0x11, 0x12, 0x13, 0x14, 0x15};
constexpr std::array<std::uint8_t, 7> kDialogTreePalette{0x23, 0x24, 0x25, 0x26, 0x27, 0x28, 0x29};
constexpr std::array<std::uint8_t, 1> kPanelInfoPalette{0x16};
constexpr std::array<std::uint8_t, 1> kDialogInfoPalette{0x1E};

// Positions in the tree palettes above, counted from one, so the order here and the order of the
// palette entries have to change together.
enum TreeColor : int {
    kBackground = 1,
    kNames = 2,
    kFocus = 3,
    kCurrentName = 4,
    kCurrentFocus = 5,
    kPassiveFocus = 6,
    kPassiveCurrentFocus = 7,
};

constexpr int kIndent = 3;
constexpr int kInfoRows = 2;
constexpr char kBranch = '\xC3';
constexpr char kLastBranch = '\xC0';
constexpr char kLine = '\xC4';
constexpr char kDown = '\xC2';
constexpr char kVertical = '\xB3';

// The panels' commands that a tree answers while it has the focus.
const TCommandSet& TreeCommands() {
    static const TCommandSet commands{Cmd::CopyFiles, Cmd::MoveFiles,   Cmd::MakeDirectory, Cmd::EraseFiles,
                                      Cmd::Reread,    Cmd::ChooseDrive, Cmd::RefreshPanel};
    return commands;
}

// Takes 1 to 26 as A to Z, so 4 gives 'D'. Any other number means the drive of the current
// directory, or C when that can't be read.
char DriveLetterOf(int drive) {
    if (drive >= 1 && drive <= 26) return static_cast<char>('A' + drive - 1);
    const std::string current = GetDirEx();
    return current.empty() ? 'C' : UpCase(current.front());
}

// A record of the directory, for the jobs that take lists of records.
TFileRecList DirectoryRecord(std::string_view path) {
    TFileRecList list;
    list.Append(NewFileRecByName(path));
    return list;
}

}  // namespace

// The scroll bar has to exist already: ReadTree runs in here and fails without one. Callers learn
// of a failure through Valid.
TDirTreeView::TDirTreeView(const TRect& bounds, int drive, bool collapsible, TScrollBar* bar)
    : TCollapsibleView(bounds), scrollBar(bar), letter_(DriveLetterOf(drive)), collapsible_(collapsible) {
    helpCtx = collapsible ? Help::TreePanel : Help::ChooseDirectory;
    eventMask = kAllEvents;
    options.Set({Option::Selectable, Option::FirstClick});
    if (collapsible) options.Set(Option::TopSelect);
    path = GetDirEx(letter_ - 'A' + 1);
    static_cast<void>(ReadTree(false));
}

// Reads in the order in which Store writes. The tree itself isn't in the stream: Awaken reads it
// once the peer views can be reached, as ReadTree needs the scroll bar. The drive comes from the
// path, so "d:\WORK" gives 'D', and a path without a drive gives 'C'.
TDirTreeView::TDirTreeView(TStream& stream) : TCollapsibleView(stream) {
    GetPeerViewPtr(stream, scrollBar);
    GetPeerViewPtr(stream, infoLine);
    collapsible_ = stream.Read<bool>();
    path = stream.ReadStr();
    letter_ = path.size() >= 2 && path[1] == ':' ? UpCase(path.front()) : 'C';
}

void TDirTreeView::Store(TStream& stream) const {
    TCollapsibleView::Store(stream);
    PutPeerViewPtr(stream, scrollBar);
    PutPeerViewPtr(stream, infoLine);
    stream.Write(collapsible_);
    stream.WriteStr(path);
}

void TDirTreeView::Awaken() { static_cast<void>(ReadTree(false)); }

Palette TDirTreeView::GetPalette() const {
    if (collapsible_) return kPanelTreePalette;
    return kDialogTreePalette;
}

// Replaces tree_ and rebuilds visible_, so item pointers, tree indexes and row numbers taken
// before the call no longer hold. On failure both are left empty, and Valid then reports false.
bool TDirTreeView::ReadTree(bool rescan) {
    const std::string keep = path;
    tree_ = GetDirTree(letter_, rescan);
    visible_.clear();
    // The bar counts as much as the tree here, since it holds the cursor.
    if (!tree_ || tree_->Count() == 0 || !scrollBar) {
        tree_.reset();
        return false;
    }
    if (collapsible_) {
        // The root and its children, until the user opens more.
        for (int i = 0; i < tree_->Count(); ++i) {
            if ((*tree_)[i].level <= 1) visible_.push_back(i);
        }
    } else {
        // A tree that can't collapse has no way to open a node, so everything shows and row and
        // index are the same number.
        for (int i = 0; i < tree_->Count(); ++i) visible_.push_back(i);
    }
    // The old offsets belong to the old rows. Draw scrolls again until the cursor shows.
    top_ = hScroll_ = 0;
    GoToPath(keep);
    return true;
}

int TDirTreeView::Focus() const { return scrollBar ? scrollBar->value : 0; }

const TDirTreeItem* TDirTreeView::FocusedItem() const {
    const int row = Focus();
    if (!tree_ || row < 0 || row >= VisibleCount()) return nullptr;
    return &(*tree_)[visible_[static_cast<std::size_t>(row)]];
}

// Falls back to path when no row is under the cursor, so callers get the last known directory
// instead of an empty string.
std::string TDirTreeView::FocusedPath() const {
    const int row = Focus();
    if (!tree_ || row < 0 || row >= VisibleCount()) return path;
    return tree_->PathOf(visible_[static_cast<std::size_t>(row)]);
}

// A binary search, which works only while visible_ stays ascending. With visible_ at 0, 1, 5, 9
// the index 5 gives row 2, and the hidden index 3 gives -1.
int TDirTreeView::RowOf(int treeIndex) const {
    const auto found = std::lower_bound(visible_.begin(), visible_.end(), treeIndex);
    return found != visible_.end() && *found == treeIndex ? static_cast<int>(found - visible_.begin()) : -1;
}

// No flag is kept for open nodes: a row is open when the row below it is its child. The last row,
// and a directory without subdirectories, therefore count as closed.
bool TDirTreeView::IsOpen(int row) const {
    if (row < 0 || row + 1 >= VisibleCount()) return false;
    const int index = visible_[static_cast<std::size_t>(row)];
    return tree_->ParentOf(visible_[static_cast<std::size_t>(row) + 1]) == index;
}

// Inserts the direct children only, so deeper levels start closed. With index 5 at level 1, its
// subtree ending at 9 and levels 2, 3, 2 at 6, 7, 8, the indexes 6 and 8 go in. They land right
// behind their parent, which keeps visible_ ascending. A row of -1 from RowOf is turned away.
void TDirTreeView::Open(int row) {
    if (!collapsible_ || row < 0 || row >= VisibleCount() || IsOpen(row)) return;
    const int index = visible_[static_cast<std::size_t>(row)];
    const int level = (*tree_)[index].level;
    std::vector<int> children;
    for (int i = index + 1; i < tree_->SubtreeEnd(index); ++i) {
        if ((*tree_)[i].level == level + 1) children.push_back(i);
    }
    visible_.insert(visible_.begin() + row + 1, children.begin(), children.end());
    UpdateScrollBar();
}

// Row 0, the root, can't be closed. The subtree is one run of indexes, so everything up to the
// first index at or past its end goes, at whatever depth: for index 5 with end 9, rows 5, 6, 8, 9
// become 5, 9.
void TDirTreeView::Close(int row) {
    if (!collapsible_ || row <= 0 || row >= VisibleCount()) return;
    const int end = tree_->SubtreeEnd(visible_[static_cast<std::size_t>(row)]);
    const auto from = visible_.begin() + row + 1;
    visible_.erase(from, std::find_if(from, visible_.end(), [end](int index) { return index >= end; }));
    UpdateScrollBar();
}

void TDirTreeView::ToggleFocused() {
    const int row = Focus();
    if (row <= 0 || !collapsible_) return;
    IsOpen(row) ? Close(row) : Open(row);
    DrawView();
}

// Gathers the ancestors from the bottom up and opens them from the top down, because RowOf finds a
// directory only once its parent is open. Those already open are left as they are.
int TDirTreeView::OpenAncestorsOf(int treeIndex) {
    std::vector<int> ancestors;
    for (int parent = tree_->ParentOf(treeIndex); parent >= 0; parent = tree_->ParentOf(parent)) {
        ancestors.push_back(parent);
    }
    for (auto it = ancestors.rbegin(); it != ancestors.rend(); ++it) Open(RowOf(*it));
    return RowOf(treeIndex);
}

void TDirTreeView::GoToPath(std::string_view target) {
    if (!tree_) return;
    path = std::string(target);
    const int index = FindTreePath(*tree_, target);
    // A path that isn't in the tree puts the cursor on the root, and Announce then sets path to
    // the root as well.
    const int row = index < 0 ? 0 : OpenAncestorsOf(index);
    // The bar's range has to cover the new rows before SetFocus gives it a value.
    UpdateScrollBar();
    SetFocus(std::max(0, row));
}

// Paths that don't start with a drive and a colon are ignored. On the same drive only the cursor
// moves; for another drive, letter_ and path are set first because ReadTree works from both.
void TDirTreeView::ShowDirectory(std::string_view target) {
    if (target.size() < 2 || target[1] != ':') return;
    if (UpCase(target.front()) == letter_) return GoToPath(target);
    letter_ = UpCase(target.front());
    path = std::string(target);
    static_cast<void>(ReadTree(false));
}

// Has to follow every change of visible_. The cursor is pulled back into the list: with 12 rows
// left, a value of 15 becomes 11. An empty list gives the range 0 to 0.
void TDirTreeView::UpdateScrollBar() {
    if (!scrollBar) return;
    const int rows = std::max(1, size.y);
    scrollBar->SetParams(std::clamp(scrollBar->value, 0, std::max(0, VisibleCount() - 1)), 0,
                         std::max(0, VisibleCount() - 1), rows, 1);
}

void TDirTreeView::SetFocus(int row) {
    if (!scrollBar) return;
    row = std::clamp(row, 0, std::max(0, VisibleCount() - 1));
    // A changed value is announced by way of the bar's broadcast, which HandleEvent answers. An
    // unchanged one is announced here by hand, since the row may now stand for another directory,
    // as after a new tree is read.
    if (scrollBar->value != row) {
        scrollBar->SetValue(row);
    } else {
        Announce();
        DrawView();
    }
}

// Sets path from the cursor before the broadcast, so listeners find both in step. For a panel tree
// it only notes the time of the move; the directory itself is sent on in the CursorRested case of
// HandleEvent.
void TDirTreeView::Announce() {
    path = FocusedPath();
    if (owner) Broadcast(owner, Cmd::TreeFocusMoved, path);
    if (collapsible_ && app::GetPanelSettings().fileManager.Has(app::FileManagerOption::TreeChangesDirectory)) {
        app::GetPanelCues().lastMoveTime = GetTimeHundredths();
    }
}

void TDirTreeView::Draw() {
    const bool active = owner && owner->GetState(State::Active) && GetState(State::Selected);
    TDrawBuffer blank(GetColor(kBackground));
    const int focus = Focus();
    // Scrolls no further than needed to show the cursor: with the cursor on row 30 and 20 rows of
    // height, top_ ends up between 11 and 30.
    top_ = std::clamp(top_, std::max(0, focus - size.y + 1), std::max(0, focus));
    const TDirTreeItem* focused = FocusedItem();
    if (focused) {
        // The end of the name plus one spare column: the prefix starts at level * 3 - 1 and is six
        // characters long.
        const int nameEnd = focused->level * kIndent + static_cast<int>(focused->longName.size()) + 6;
        if (nameEnd - hScroll_ > size.x) hScroll_ = nameEnd - size.x;
        // A long name may not push its own branch out of sight. At level 4, a 40 character name in
        // 38 columns asks for an offset of 20 but gets 8, the column of the parent's branch.
        hScroll_ = std::clamp(hScroll_, 0, std::max(0, focused->level * kIndent - 4));
    }
    for (int y = 0; y < size.y; ++y) {
        const int row = top_ + y;
        TDrawBuffer line(GetColor(kBackground));
        if (tree_ && row < VisibleCount()) {
            const int index = visible_[static_cast<std::size_t>(row)];
            const TDirTreeItem& item = (*tree_)[index];
            const int level = item.level;
            // The lines of the ancestors that have siblings still to come.
            for (int parent = tree_->ParentOf(index); parent > 0; parent = tree_->ParentOf(parent)) {
                if ((*tree_)[parent].hasNextSibling) {
                    line.MoveChar(2 + kIndent * ((*tree_)[parent].level - 1), kVertical, GetColor(kBackground));
                }
            }
            int x = 0;
            if (level > 0) {
                x = 2 + kIndent * (level - 1);
                // Both forms of the prefix are six characters long, so names of one level line up.
                // At level 1 the branch is in column 2 and the name starts in column 8.
                std::string prefix{item.hasNextSibling ? kBranch : kLastBranch};
                if (item.hasSubdirectories && collapsible_) {
                    prefix += kLine;
                    prefix += IsOpen(row) ? "[-] " : "[+] ";
                } else {
                    prefix += std::string(4, kLine) + ' ';
                    // The fourth character stands right above the children's branches: a level 1
                    // prefix starts in column 2, so this is column 5, where level 2 begins.
                    if (item.hasSubdirectories) prefix[3] = kDown;
                }
                x = line.MoveStr(x, prefix, GetColor(kBackground));
            }
            const bool current = index == FindTreePath(*tree_, path) && !collapsible_;
            int color = current ? kCurrentName : kNames;
            if (row == focus) {
                color = active ? (current ? kCurrentFocus : kFocus) : (current ? kPassiveCurrentFocus : kPassiveFocus);
            }
            line.MoveStr(x, level == 0 ? std::string(1, letter_) + ":\\" : item.longName, GetColor(color));
        }
        // The line is composed without scrolling and shifted only here, which is why HandleMouse
        // adds hScroll_ back to the mouse column.
        WriteBuf(0, y, size.x, 1, std::span<const Cell>(line).subspan(static_cast<std::size_t>(hScroll_)));
    }
    if (scrollBar) scrollBar->SetStep(std::max(1, (size.x + 1) / 13) * size.y, 1);
    HideCursor();
}

// Looks at the visible rows once each, from the given one on and around the end: with 10 rows, a
// start at 8 goes 8, 9, 0, 1 and so on. A start one past the last row wraps to the first. Names in
// closed directories aren't found.
bool TDirTreeView::Search(int from) {
    if (!quickSearch_ || !tree_) return false;
    for (int step = 0; step < VisibleCount(); ++step) {
        const int row = (from + step) % VisibleCount();
        if (QuickSearchMatches((*tree_)[visible_[static_cast<std::size_t>(row)]].longName, *quickSearch_)) {
            SetFocus(row);
            return true;
        }
    }
    return false;
}

void TDirTreeView::ChooseDrive() {
    // Anything but a drive and a colon, such as an empty string, leaves the view as it is.
    const std::string choice = DriveMenu(MakeGlobal({size.x / 2, size.y / 2}), letter_, DriveChoice::LettersOnly);
    if (choice.size() < 2 || choice[1] != ':') return;
    const char letter = UpCase(choice.front());
    const std::string dir = GetDirEx(letter - 'A' + 1);
    if (dir.empty()) return;
    const char oldLetter = letter_;
    const std::string oldPath = path;
    letter_ = letter;
    path = dir;
    if (!ReadTree(false)) {
        // A drive without a tree changes nothing.
        letter_ = oldLetter;
        path = oldPath;
        static_cast<void>(ReadTree(false));
    }
    DrawView();
}

void TDirTreeView::MakeDirectoryHere() {
    const std::string before = GetDirEx();
    // MakeDirectories takes no path, so the directory under the cursor becomes the current one for
    // the call. The previous one is restored before other views are told.
    if (!ChDirEx(FocusedPath())) return;
    static_cast<void>(MakeDirectories());
    static_cast<void>(ChDirEx(before));
    MessageAllViews(EventKind::Command, Cmd::CurrentDirChanged);
    static_cast<void>(ReadTree(false));
    DrawView();
}

void TDirTreeView::EraseFocused() {
    const TDirTreeItem* item = FocusedItem();
    EraseTool* tool = Wired<EraseTool>();
    // The root of a drive can't be erased.
    if (!item || item->level == 0 || !tool) return;
    // A copy, as the item and its row are gone once the tree is read again.
    const std::string erased = FocusedPath();
    tool->EraseFileCollection(DirectoryRecord(erased));
    TreeChangedBelow(erased);
}

// After a job that may have made or removed directories of this drive: the tree is built again and shown.
void TDirTreeView::TreeChangedBelow(std::string_view dir) {
    // Other trees answer this only when the path starts with their own drive letter.
    MessageAllViews(EventKind::Command, Cmd::TreeChanged, std::string(dir));
    static_cast<void>(ReadTree(false));
    DrawView();
}

void TDirTreeView::CopyFocused(bool move) {
    const TDirTreeItem* item = FocusedItem();
    if (!item || item->level == 0) return;
    const std::string source = FocusedPath();
    CopyFileCollection(DirectoryRecord(source), this, move);
    MessageAllViews(EventKind::Command, Cmd::CurrentDirChanged);
    TreeChangedBelow(source);
}

void TDirTreeView::DropFiles(const TEvent& event) {
    const auto* drop = event.info.Get<app::DroppedFiles>();
    // The drop arrives as a broadcast, so a tree takes it only when the pointer is over its own
    // area.
    if (!drop || !MouseInView(drop->where) || !tree_) return;
    const int row = top_ + MakeLocal(drop->where).y;
    if (row < 0 || row >= VisibleCount()) return;
    const auto* files = drop->files.Get<const TFileRecList>();
    if (!files) return;
    TView* source = drop->source.Get();
    // An archive copies its own entries; any other source leaves the copy to the tree.
    if (source && Broadcast(source, Cmd::DropFromArchive, EventInfo::Of(*drop))) return;
    // The row under the mouse is the target, not the cursor's. The preset is shared beyond this
    // view, so it is emptied again after the copy, or a later one would start from this target.
    // Shift turns the copy into a move.
    GetCopyPreset() = {tree_->PathOf(visible_[static_cast<std::size_t>(row)]), false};
    CopyFileCollection(*files, source, ShiftHeld());
    GetCopyPreset() = {};
}

// True means the key is used up. False lets HandleEvent pass it to the scroll bar, possibly
// changed to another key.
bool TDirTreeView::HandleKey(TEvent& event) {
    const Key key = event.keyCode;
    const auto ch = static_cast<unsigned char>(host::CharOf(key));
    if (quickSearch_) {
        if (key == Key::Backspace) {
            QuickSearchAddChar(*quickSearch_, key);
            // With its last character gone the search ends; otherwise the shorter text is looked
            // for again from the top row.
            if (quickSearch_->Empty()) quickSearch_.reset();
            if (quickSearch_) Search(0);
            return true;
        }
        // Goes to the next match after the cursor. The key is used up whether or not there is one.
        if (key == Key::CtrlEnter) return Search(Focus() + 1) || true;
    }
    switch (key) {
        case Key::Enter:
            if (collapsible_ && owner) SendCommand(owner, Cmd::ChangeDirectory, FocusedPath());
            if (!collapsible_ && owner) SendCommand(owner, Cmd::Ok);
            return true;
        case Key::GrayStar:
            if (!collapsible_ || !tree_) return true;
            // With everything showing, the key goes back to the first view of a fresh tree, the
            // root and its children; otherwise it opens all nodes.
            if (VisibleCount() == tree_->Count()) {
                static_cast<void>(ReadTree(false));
            } else {
                // Taken before visible_ is cleared, as the cursor is only a row number and would
                // then mean another directory.
                const std::string keep = FocusedPath();
                visible_.clear();
                for (int i = 0; i < tree_->Count(); ++i) visible_.push_back(i);
                GoToPath(keep);
            }
            DrawView();
            return true;
        // Handled before the characters below, so a space ends a quick search and can't be part of
        // its text.
        case Key::Space:
        case Key::GrayPlus:
        case Key::GrayMinus:
            quickSearch_.reset();
            ToggleFocused();
            return true;
        // Turned into the vertical keys and left to the scroll bar.
        case Key::Left: event.keyCode = Key::Up; return false;
        case Key::Right: event.keyCode = Key::Down; return false;
        case Key::Del:
            if (app::GetPanelSettings().fileManager.Has(app::FileManagerOption::DelErases)) EraseFocused();
            return true;
        default: break;
    }
    const auto scan = host::ScanOf(key);
    if (ch == 0 && scan >= host::ScanOf(Key::Alt1) && scan <= host::ScanOf(Key::Alt9)) {
        // Slots count from zero: Alt+3 is slot 2, and the question to the user shows it as 3
        // again. With Shift or Ctrl the slot is set to the cursor's directory, without them the
        // tree goes to the slot's directory, and an empty slot does nothing.
        const int slot = scan - host::ScanOf(Key::Alt1);
        if (ShiftHeld() || CtrlHeld()) {
            if (Confirm(Text::MakeQuickDir, slot + 1)) {
                SetQuickDir(slot, FocusedPath());
                app::MarkConfigChanged();
                SendCommand(Application(), Cmd::SettingsChanged);
            }
        } else if (!QuickDir(slot).empty()) {
            ShowDirectory(QuickDir(slot));
            DrawView();
        }
        return true;
    }
    if (ch >= 0x20 && ch != 0xFF) {
        if (ch == '\\' && quickSearch_) {
            // Into the first directory found from the cursor on that holds others.
            const TQuickSearch search = *quickSearch_;
            quickSearch_.reset();
            for (int step = 0; step < VisibleCount(); ++step) {
                const int row = (Focus() + step) % VisibleCount();
                const TDirTreeItem& item = (*tree_)[visible_[static_cast<std::size_t>(row)]];
                if (item.hasSubdirectories && QuickSearchMatches(item.longName, search)) {
                    Open(row);
                    // In depth-first order the row after an open directory is its first child.
                    SetFocus(row + 1);
                    break;
                }
            }
            return true;
        }
        if (!quickSearch_) quickSearch_.emplace();
        QuickSearchAddChar(*quickSearch_, key);
        // A character that leads to no visible row is taken back, so the search text stays one
        // that matches.
        if (!Search(Focus())) QuickSearchAddChar(*quickSearch_, Key::Backspace);
        return true;
    }
    if (quickSearch_) quickSearch_.reset();
    return false;
}

void TDirTreeView::HandleMouse(TEvent& event) {
    if (!tree_) return;
    const TPoint at = MakeLocal(event.where);
    const int row = top_ + at.y;
    if (row < 0 || row >= VisibleCount()) return ClearEvent(event);
    const TDirTreeItem& item = (*tree_)[visible_[static_cast<std::size_t>(row)]];
    const int x = at.x + hScroll_;
    // The three columns of the [+] or [-] mark: 4 to 6 at level 1, 7 to 9 at level 2. They have to
    // move together with the prefix in Draw.
    if (collapsible_ && item.level > 0 && x >= item.level * kIndent + 1 && x <= item.level * kIndent + 3) {
        SetFocus(row);
        ToggleFocused();
        return ClearEvent(event);
    }
    if (event.doubleClick && !collapsible_) {
        SetFocus(row);
        if (owner) SendCommand(owner, Cmd::Ok);
        return ClearEvent(event);
    }
    SetFocus(row);
    TEvent mouse = event;
    // While the button is held the cursor follows the mouse, and rows outside the list are
    // skipped. The directory is sent once, after the release, not for each row passed.
    while (WaitMouseEvent(mouse, kMouseHeld)) {
        const int under = top_ + MakeLocal(mouse.where).y;
        if (under >= 0 && under < VisibleCount()) SetFocus(under);
    }
    if (collapsible_ && owner) SendCommand(owner, Cmd::ChangeDirectory, FocusedPath());
    ClearEvent(event);
}

void TDirTreeView::HandleEvent(TEvent& event) {
    TCollapsibleView::HandleEvent(event);
    if (!tree_) return;
    switch (event.what) {
        case EventKind::KeyDown:
            if (HandleKey(event)) return ClearEvent(event);
            if (scrollBar) scrollBar->HandleEvent(event);
            return;
        case EventKind::MouseDown: return HandleMouse(event);
        case EventKind::Broadcast:
            // Other scroll bars send the same broadcast, so the sender is compared with the tree's
            // own.
            if (event.IsBroadcast(Cmd::ScrollBarChanged) && event.info.View() == scrollBar) {
                quickSearch_.reset();
                Announce();
                DrawView();
                return;
            }
            if (event.IsBroadcast(Cmd::FilesDropped)) return DropFiles(event);
            if (event.IsBroadcast(Cmd::TreeRescanned) && event.info.Number() == letter_) {
                static_cast<void>(ReadTree(false));
                DrawView();
                return;
            }
            // These three work as broadcasts too and fall through to the command switch; other
            // broadcasts stop here.
            if (event.command != Cmd::MakeDirectory && event.command != Cmd::Reread &&
                event.command != Cmd::ChooseDrive) {
                return;
            }
            [[fallthrough]];
        case EventKind::Command: break;
        default: return;
    }
    // Cases that break claim the event, which is cleared at the end. Those that return leave it
    // for further views, as with news that concerns several trees.
    switch (event.command) {
        case Cmd::RefreshPanel:
        case Cmd::Reread:
        case Cmd::DesktopLoaded:
            // Asked for by the user, the tree comes from the disk even when it was scanned before: something
            // outside the program may have changed it since.
            if (event.command != Cmd::DesktopLoaded) static_cast<void>(BuildDirTree(letter_, true));
            static_cast<void>(ReadTree(true));
            Announce();
            DrawView();
            // Lets other views of this drive take over the new tree. They answer with
            // ReadTree(false) and send no such broadcast themselves, so it doesn't go round in
            // circles.
            if (Application()) Broadcast(Application(), Cmd::TreeRescanned, static_cast<int>(letter_));
            break;
        case Cmd::MakeDirectory: MakeDirectoryHere(); break;
        case Cmd::EraseFiles: EraseFocused(); break;
        case Cmd::ChooseDrive: ChooseDrive(); break;
        case Cmd::CopyFiles:
        case Cmd::MoveFiles: CopyFocused(event.command == Cmd::MoveFiles); break;
        case Cmd::ToggleTree: GoToPath(path); break;
        case Cmd::DirectoryHistory:
            // A visited directory is one of the file panel's, which the tree then follows.
            if (TFilePanel* panel = ActivePanel(); collapsible_ && panel) SendCommand(panel, Cmd::DirectoryHistory);
            break;
        case Cmd::TreeChanged: {
            const std::string changed = event.info.Text();
            if (!changed.empty() && UpCase(changed.front()) == letter_) {
                static_cast<void>(ReadTree(false));
                DrawView();
            }
            return;
        }
        case Cmd::PanelDirChanged:
            ShowDirectory(event.info.Text());
            DrawView();
            return;
        case Cmd::DriveInUse:
            // The event carries the asker's own string, and emptying it is the answer that a tree
            // shows this drive.
            if (auto* letter = event.info.Get<std::string>();
                letter && !letter->empty() && letter->front() == letter_) {
                letter->clear();
            }
            return;
        case Cmd::CursorRested:
            if (collapsible_ && owner && GetState(State::Focused)) {
                SendCommand(owner, Cmd::ChangeDirectory, FocusedPath());
            }
            return;
        default: return;
    }
    ClearEvent(event);
}

void TDirTreeView::SetState(State bit, bool enable) {
    TCollapsibleView::SetState(bit, enable);
    if (bit != State::Focused && bit != State::Active && bit != State::Selected) return;
    const bool shown = owner && owner->GetState(State::Active) && GetState(State::Selected);
    // Disabling comes before enabling, so a tree that loses the focus but is still selected in an
    // active window keeps its commands.
    if (collapsible_ && bit == State::Focused && !enable) DisableCommands(TreeCommands());
    if (collapsible_ && shown) EnableCommands(TreeCommands());
    if (scrollBar && collapsible_) scrollBar->SetState(State::Visible, GetState(State::Visible));
    DrawView();
}

// This is how a failed read in the constructor comes out: MakeTreePanel drops a tree that isn't
// valid.
bool TDirTreeView::Valid(CommandId command) { return tree_ != nullptr && TCollapsibleView::Valid(command); }

// The info line

TTreeInfoLine::TTreeInfoLine(const TRect& bounds, TDirTreeView* treeView) : TCollapsibleView(bounds), tree(treeView) {
    eventMask = EventKind::Broadcast;
}

TTreeInfoLine::TTreeInfoLine(TStream& stream) : TCollapsibleView(stream) { GetPeerViewPtr(stream, tree); }

void TTreeInfoLine::Store(TStream& stream) const {
    TCollapsibleView::Store(stream);
    PutPeerViewPtr(stream, tree);
}

Palette TTreeInfoLine::GetPalette() const {
    // The cast tells a panel's tree from the others; a null tree gets the dialog colours.
    return dynamic_cast<TTreePanel*>(tree) ? Palette(kPanelInfoPalette) : Palette(kDialogInfoPalette);
}

void TTreeInfoLine::Draw() {
    const Attr attr = GetColor(1);
    TDrawBuffer first(attr);
    TDrawBuffer second(attr);
    if (tree) {
        first.MoveStr(0, FormatNameColumn(tree->FocusedPath(), size.x), attr);
        // A directory that hasn't been scanned has no counts to show, so a text says so in their
        // place.
        if (const TDirTreeItem* item = tree->FocusedItem(); item && !item->Scanned()) {
            second.MoveStr(0, GetString(Text::DirectoryUnread), attr);
        } else if (item) {
            const std::string files = item->fileCount == 1
                                          ? GetString(Text::DirectoryOneFile)
                                          : FormatSize(item->fileCount) + GetString(Text::DirectoryFiles);
            const std::string bytes = item->size == 1 ? " 1 " + GetString(Text::Byte)
                                                      : ", " + FormatSize(std::max<std::int64_t>(0, item->size)) + ' ' +
                                                            GetString(Text::Bytes);
            second.MoveStr(0, files + bytes, attr);
        }
    }
    WriteLine(0, first);
    if (size.y > 1) WriteLine(1, second);
}

void TTreeInfoLine::HandleEvent(TEvent& event) {
    TCollapsibleView::HandleEvent(event);
    // The tree sends this to its owner, so the info line has to sit in the same group to hear it.
    if (event.IsBroadcast(Cmd::TreeFocusMoved)) DrawView();
}

Palette TDirTreeWindowView::GetPalette() const { return kDialogTreePalette; }

// The tree panel

Palette TTreePanel::GetPalette() const { return kPanelTreePalette; }

// The bounds given cover the tree, its bar and its info line, and are shared out here. Of 40 by 23
// at the origin, the tree gets 39 by 21, the bar column 39 beside it, and the info line the two
// rows below. The tree keeps at least one row.
void TTreePanel::ChangeBounds(const TRect& bounds) {
    TRect own = bounds;
    own.b.x = std::max(own.a.x, bounds.b.x - 1);
    own.b.y = std::max(own.a.y + 1, bounds.b.y - kInfoRows);
    SetBounds(own);
    if (scrollBar) scrollBar->Locate({own.b.x, own.a.y, own.b.x + 1, own.b.y});
    if (infoLine) infoLine->Locate({own.a.x, own.b.y, own.b.x, bounds.b.y});
    DrawView();
}

void TTreePanel::Collapse() {
    TDirTreeView::Collapse();
    if (infoLine) infoLine->Collapse();
    if (scrollBar) scrollBar->Hide();
}

void TTreePanel::Expand() {
    TDirTreeView::Expand();
    if (infoLine) infoLine->Expand();
    if (scrollBar) scrollBar->Show();
    // Only a tree without a usable row is read again, so expanding normally keeps the opened
    // nodes.
    if (!FocusedItem()) static_cast<void>(ReadTree(false));
}

// The info line and the bar belong to the window, not to the tree, so they would stay behind if
// the tree didn't take them along.
void TTreePanel::Retire() {
    if (infoLine) infoLine->Destroy();
    if (scrollBar) scrollBar->Destroy();
    TDirTreeView::Retire();
}

TCollapsibleView* MakeTreePanel(TGroup& window, const TRect& bounds) {
    // A drive number for the constructor: a panel on D: gives 4, and 0 stands for the current
    // drive when no panel shows a directory on disk.
    const int drive = ActivePanel() && ActivePanel()->OnDisk() && !ActivePanel()->dirText.empty()
                          ? UpCase(ActivePanel()->dirText.front()) - 'A' + 1
                          : 0;
    // Inserted first because the tree's constructor already needs it. When the tree turns out
    // invalid the bar is destroyed again, so the window is left without a trace of the attempt.
    auto* bar = window.Insert(
        std::make_unique<TPanelScrollBar>(TRect{bounds.b.x - 1, bounds.a.y, bounds.b.x, bounds.b.y - kInfoRows}));
    auto tree = std::make_unique<TTreePanel>(bounds, drive, true, bar);
    if (!tree->Valid(Cmd::Valid)) {
        bar->Destroy();
        return nullptr;
    }
    auto* panel = window.Insert(std::move(tree));
    panel->infoLine = window.Insert(std::make_unique<TTreeInfoLine>(TRect{bounds.a, bounds.a}, panel));
    // Lays out the three views together; until now the info line has had an empty area and the
    // tree the whole one.
    panel->ChangeBounds(bounds);
    if (ActivePanel()) panel->GoToPath(ActivePanel()->dirText);
    return panel;
}

// Has to run before a stream with these views is read, as the stream finds their types by the
// registered numbers.
void RegisterTreeViews() {
    RegisterType<TDirTreeView>(TDirTreeView::kObjType);
    RegisterType<TTreeInfoLine>(TTreeInfoLine::kObjType);
    RegisterType<TTreePanel>(TTreePanel::kObjType);
    RegisterType<TDirTreeWindowView>(TDirTreeWindowView::kObjType);
    RegisterType<TDirTreeWindow>(TDirTreeWindow::kObjType);
    RegisterType<TTreeCacheWatcher>(TTreeCacheWatcher::kObjType);
}

}  // namespace panels
