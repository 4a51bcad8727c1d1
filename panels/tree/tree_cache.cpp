/*
 * Keeps one directory tree per drive letter in memory and, for drives whose options ask for it, in
 * a file. BuildDirTree fills a drive's slot from the tree file or a scan, and GetDirTree serves
 * what is there. UpdateTreeFile only queues changes, which FlushTreeFiles applies to the files;
 * this must happen before a tree file is read, or the tree would lack them. On TreeChanged the
 * watcher flushes, empties the slot and has the tree rebuilt if a view still shows it.
 */
#include "panels/tree/tree_cache.h"

#include <algorithm>
#include <array>
#include <functional>
#include <map>

#include "app/directories.h"
#include "core/files/drive_settings.h"
#include "core/files/file_utils.h"
#include "core/files/files.h"
#include "core/files/paths.h"
#include "core/streams/file_stream.h"
#include "core/system/memory.h"
#include "core/text/letter_case.h"
#include "core/time/tick_timer.h"
#include "panels/drives/drive.h"
#include "panels/tree/dir_tree.h"
#include "panels/tree/tree_scan.h"
#include "resources/app/commands.h"
#include "resources/panels/commands.h"
#include "resources/panels/tree.h"
#include "resources/panels/tree_views.h"
#include "tui/program/all_views.h"
#include "tui/program/message_window.h"
#include "tui/program/program.h"
#include "tui/resources/strings.h"

namespace panels {
namespace {

using namespace core;
using namespace tui;

constexpr std::size_t kTreeFileBuffer = 1024;
// The stop test runs for each directory, but Esc is polled only once this many ticks have passed.
constexpr int kTicksBetweenEscTests = 3;

struct CachedTree {
    DirTreePtr tree;
    bool scanned = false;  // rather than read from the tree file
};

struct TreeChange {
    std::string path;
    bool removed;
};

// The state shared by all functions here. While `building` is set, BuildDirTree returns null at
// once instead of starting a second scan. Pending changes are keyed by the upper-case letter, in
// the order they came.
struct TreeCache {
    std::array<CachedTree, kDriveLetterCount> trees;
    std::map<char, std::vector<TreeChange>> pendingChanges;
    bool building = false;
};

TreeCache& Cache() {
    static TreeCache cache;
    return cache;
}

// Gives 0 for 'a' or 'A' and 25 for 'Z'; anything else has no slot.
std::optional<std::size_t> SlotOf(char letter) {
    const char upper = UpCase(letter);
    if (upper < 'A' || upper > 'Z') return std::nullopt;
    return static_cast<std::size_t>(upper - 'A');
}

bool KeepsTreeFile(char letter) { return GetDriveSettings().DriveOptions(letter).Has(DriveOption::KeepTreeFile); }

std::string TreeFileName(char letter) {
    return MakePath(app::StartDirectory(), std::string("Drive") + UpCase(letter) + ".dir");
}

std::unique_ptr<TDirTreeItems> ReadTreeFile(char letter) {
    const std::string path = TreeFileName(letter);
    const auto info = GetFileInfo(path, Links::Keep);
    if (!info || info->kind != FileKind::Regular) return nullptr;
    TBufStream stream(path, StreamMode::Read, kTreeFileBuffer);
    auto tree = stream.Get<TDirTreeItems>();
    // An empty tree is refused as well, since users of a tree count on item 0 being the root.
    return stream.Ok() && tree && !tree->Empty() ? std::move(tree) : nullptr;
}

bool WriteTreeFile(char letter, const TDirTreeItems& tree) {
    TBufStream stream(TreeFileName(letter), StreamMode::Replace, kTreeFileBuffer);
    stream.Put(tree);
    return stream.Close();
}

// Runs a scan under the message window, which Esc stops.
template <class Scan>
std::unique_ptr<TDirTreeItems> WithProgress(const Scan& scan) {
    const auto window = NewMessageWindow(GetString(Text::ReadingTree));
    TTickTimer escTest = NewTimer(kTicksBetweenEscTests);
    return scan([&] {
        UpdateMessageWindow(window.get());
        if (!TimerExpired(escTest)) return false;
        escTest = NewTimer(kTicksBetweenEscTests);
        return EscPressed();
    });
}

std::unique_ptr<TDirTreeItems> ScanWithProgress(char letter) {
    return WithProgress([&](const std::function<bool()>& stop) { return ScanDirTree(letter, stop); });
}

// A tree that was scanned is read again only below the directory that changed; a tree from the tree file, or a
// change at the root, has the whole drive built again.
DirTreePtr RebuildAfterChange(char letter, const CachedTree& before, std::string_view changed) {
    if (before.scanned && !LowMemory()) {
        Cache().building = true;
        // RescanBranch gives null both when stopped and when the whole drive must be read. This
        // flag tells them apart, so that Esc does not lead straight into a full scan.
        bool stopped = false;
        std::unique_ptr<TDirTreeItems> mended = WithProgress([&](const std::function<bool()>& stop) {
            return RescanBranch(*before.tree, changed, [&] { return stopped = stop(); });
        });
        Cache().building = false;
        if (stopped) return nullptr;
        if (mended) {
            if (KeepsTreeFile(letter)) static_cast<void>(WriteTreeFile(letter, *mended));
            CachedTree& cached = Cache().trees[*SlotOf(letter)];
            cached = {std::move(mended), true};
            return cached.tree;
        }
    }
    // A tree from the file is read from there again, which is enough because the watcher has
    // flushed the changes to it.
    return BuildDirTree(letter, before.scanned);
}

// Makes the change in a tree file's tree. Sizes are not counted again.
void ApplyChange(TDirTreeItems& tree, const TreeChange& change) {
    const int found = tree.FindPath(change.path);
    if (change.removed) {
        // Neither a directory that the tree lacks (-1) nor the root (0) is taken out.
        if (found <= 0) return;
        tree.Items().erase(tree.Items().begin() + found, tree.Items().begin() + tree.SubtreeEnd(found));
    } else {
        const std::string parentPath = WithoutSeparator(GetDirPart(change.path));
        const int parent = tree.FindPath(parentPath);
        // A directory already listed is not added twice, and one without a listed parent has no
        // place to go.
        if (found >= 0 || parent < 0) return;
        TDirTreeItem item;
        item.longName = GetFileName(change.path);
        item.shortName = ShortNameOf(item.longName);
        if (item.shortName.ends_with('.')) item.shortName.pop_back();
        item.level = tree[parent].level + 1;
        item.size = 0;
        // Right after its parent is a valid depth-first place whatever follows. A parent at 5 with
        // level 2 gets the new item at 6 with level 3, ahead of its other children and not sorted
        // by name.
        tree.Items().insert(tree.Items().begin() + parent + 1, std::move(item));
    }
    tree.Renumber();
}

void FlushChanges(char letter, const std::vector<TreeChange>& changes) {
    auto tree = ReadTreeFile(letter);
    // Without a readable file the changes are dropped; the next scan finds them on the disk.
    if (!tree) return;
    for (const TreeChange& change : changes) ApplyChange(*tree, change);
    static_cast<void>(WriteTreeFile(letter, *tree));
}

}  // namespace

DirTreePtr GetDirTree(char letter, bool rescan) {
    const auto slot = SlotOf(letter);
    if (!slot) return nullptr;
    const CachedTree& cached = Cache().trees[*slot];
    // A scanned tree is returned even with `rescan`; only one from the file is then replaced.
    if (cached.tree && (cached.scanned || !rescan)) return cached.tree;
    return BuildDirTree(letter, rescan);
}

DirTreePtr BuildDirTree(char letter, bool rescan) {
    const auto slot = SlotOf(letter);
    if (!slot || Cache().building) return nullptr;
    letter = UpCase(letter);
    CachedTree& cached = Cache().trees[*slot];
    // Emptied first, so that a stopped or failed build leaves no tree here rather than an outdated
    // one.
    cached = {};
    if (!ValidDrive(letter)) return nullptr;

    Cache().building = true;
    // Changes still queued must be in the file before it is read below.
    FlushTreeFiles();
    if (!rescan && KeepsTreeFile(letter)) {
        if (auto fromFile = ReadTreeFile(letter)) {
            cached = {std::move(fromFile), false};
            Cache().building = false;
            return cached.tree;
        }
    }

    std::unique_ptr<TDirTreeItems> scanned = LowMemory() ? nullptr : ScanWithProgress(letter);
    Cache().building = false;
    if (!scanned) return nullptr;
    // A failed write is ignored: the scanned tree still serves from memory.
    if (KeepsTreeFile(letter)) static_cast<void>(WriteTreeFile(letter, *scanned));
    cached = {std::move(scanned), true};
    return cached.tree;
}

void ForgetDirTrees() {
    // Must come first, as the assignment below clears the queued changes too.
    FlushTreeFiles();
    Cache() = {};
}

std::int64_t GetDirSizeFromTree(std::string_view path) {
    if (!HasDrive(path)) return 0;
    const auto slot = SlotOf(path.front());
    if (!slot) return 0;
    const CachedTree& cached = Cache().trees[*slot];
    // Sizes in a tree from the file may be out of date, so it is scanned anew. With no tree
    // cached, the answer is 0 and no scan is started.
    const DirTreePtr tree = cached.tree && !cached.scanned ? BuildDirTree(path.front(), true) : cached.tree;
    if (!tree) return 0;
    const int found = tree->FindPath(path);
    return found >= 0 ? std::max<std::int64_t>((*tree)[found].size, 0) : 0;
}

void UpdateTreeFile(std::string_view path, bool removed) {
    const std::string full = WithoutSeparator(FExpandEx(path));
    if (!HasDrive(full)) return;
    const char letter = UpCase(full.front());
    if (letter == 'A' || letter == 'B' || !SlotOf(letter)) return;
    const auto info = GetFileInfo(TreeFileName(letter), Links::Keep);
    if (!info || info->kind != FileKind::Regular) return;

    if (removed) {
        CachedTree& cached = Cache().trees[*SlotOf(letter)];
        // From now on the tree counts as one from the file, so GetDirSizeFromTree, or GetDirTree
        // with `rescan`, scans the drive again.
        if (cached.tree) cached.scanned = false;
    }
    Cache().pendingChanges[letter].push_back({full, removed});
}

void FlushTreeFiles() {
    // The queue is emptied before the writing starts, so the loop walks a map that nobody else can
    // change.
    for (const auto& [letter, changes] : std::exchange(Cache().pendingChanges, {})) FlushChanges(letter, changes);
}

TTreeCacheWatcher::TTreeCacheWatcher() : TView(TRect()) { Hide(); }

void TTreeCacheWatcher::HandleEvent(TEvent& event) {
    TView::HandleEvent(event);
    if (!event.IsCommand(Cmd::TreeChanged)) return;
    const std::string path = event.info.Text();
    if (!HasDrive(path)) return;
    FlushTreeFiles();
    const auto slot = SlotOf(path.front());
    if (!slot) return;
    CachedTree& cached = Cache().trees[*slot];
    if (!cached.tree) return;

    // `before` keeps the old tree alive while RescanBranch copies from it.
    const CachedTree before = std::exchange(cached, {});
    const char letter = UpCase(path.front());
    // Every view is handed the same text, and one that shows the drive's tree empties it.
    std::string inUse{letter};
    MessageAllViews(EventKind::Command, Cmd::DriveInUse, &inUse);
    // Text that is still there means no view shows this drive. The slot stays empty, and the next
    // GetDirTree builds the tree.
    if (!inUse.empty()) return;
    // The views that showed the old tree take the new one, also those that heard of the change before this did.
    if (RebuildAfterChange(letter, before, path) && Application()) {
        Broadcast(Application(), Cmd::TreeRescanned, static_cast<int>(letter));
    }
}

}  // namespace panels
