/*
 * Reads a drive's directories from the disk, either all of them or only a changed branch.
 * ScanDirTree lets the FAT tool try first and otherwise runs BuildDirTree with ReadDirectory as
 * its reader. RescanBranch uses the same reader below one directory, then splices the result into
 * a copy of the old tree and corrects the totals above it.
 */
#include "panels/tree/tree_scan.h"

#include <algorithm>
#include <string>

#include "core/files/fat_disk.h"
#include "core/files/files.h"
#include "core/files/paths.h"
#include "core/text/letter_case.h"
#include "panels/tools/fat_tree_tool.h"
#include "panels/tree/tree_builder.h"

namespace panels {
namespace {

using namespace core;

// Bounds the climb in DeepestStanding, should a path stop getting shorter.
constexpr int kMaxPathDepth = 128;

std::string ShortFormOf(std::string_view name) {
    std::string shortName = ShortNameOf(name);
    if (shortName.ends_with('.')) shortName.pop_back();
    return shortName;
}

std::vector<TFoundDir> ReadDirectory(TFoundDir& dir) {
    std::vector<TFoundDir> found;
    const auto listing = ListDirectory(dir.path);
    // A directory that cannot be read is not an empty one: its counts stay unknown.
    if (!listing) {
        dir.item.size = -1;
        return found;
    }
    for (const DirEntry entry : *listing) {
        // The parent entry must be skipped, or the scan would climb back up and never end by
        // itself.
        if (entry.IsParent() || entry.attr.Has(FileAttr::VolumeId)) continue;
        if (!entry.IsSubdirectory()) {
            dir.item.size += entry.size;
            ++dir.item.fileCount;
            continue;
        }
        TFoundDir& child = found.emplace_back();
        child.item.longName = entry.name;
        child.item.shortName = ShortFormOf(entry.name);
        child.item.dosTime = entry.DosTime();
        child.path = MakePath(dir.path, entry.name);
        child.readable = !entry.mountPoint;
    }
    return found;
}

// The deepest directory of the tree that holds the path and is still a directory on the disk; 0 for the root.
int DeepestStanding(const TDirTreeItems& tree, std::string path) {
    // If "C:\a\b\c" changed and b is gone, c and b fail the test and the index of "C:\a" is
    // returned. The climb ends at 3 characters, the length of "C:\".
    for (int depth = 0; path.size() > 3 && depth < kMaxPathDepth; ++depth) {
        const auto info = GetFileInfo(path, Links::Keep);
        const int found = info && info->kind == FileKind::Directory ? tree.FindPath(path) : -1;
        if (found >= 0) return found;
        path = WithoutSeparator(GetDirPart(path));
    }
    return 0;
}

}  // namespace

std::unique_ptr<TDirTreeItems> RescanBranch(const TDirTreeItems& tree, std::string_view path,
                                            const std::function<bool()>& stop) {
    if (tree.Empty() || !HasDrive(path) || IsLocalFatDrive(UpCase(path.front()))) return nullptr;
    const int at = DeepestStanding(tree, WithoutSeparator(path));
    if (at <= 0) return nullptr;

    const TDirTreeItem& old = tree[at];
    TFoundDir top;
    // The copied level lets the branch's levels, and the depth limit, continue from the old place.
    // The size is reset by the builder, but the file count is not, so it is cleared here.
    top.item = old;
    top.item.fileCount = 0;
    top.path = tree.PathOf(at);
    const auto info = GetFileInfo(top.path, Links::Keep);
    top.readable = info && !info->mountPoint;
    std::unique_ptr<TDirTreeItems> branch = BuildDirTree(std::move(top), ReadDirectory, stop);
    if (!branch) return nullptr;

    const TDirTreeItem& fresh = (*branch)[0];
    // An unknown size (-1) counts as 0 on both sides, as it does in the totals above. From -1 to
    // 500 adds 500; from 800 to 500 takes off 300.
    const std::int64_t sizeChange = std::max<std::int64_t>(fresh.size, 0) - std::max<std::int64_t>(old.size, 0);
    const std::int64_t countChange = fresh.fileCount - old.fileCount;
    auto result = std::make_unique<TDirTreeItems>();
    std::vector<TDirTreeItem>& items = result->Items();
    const auto& before = tree.Items();
    items.reserve(before.size() + branch->Items().size());
    // The new list is all before the branch, the fresh branch, then all after the old one. With 10
    // items, a branch at 3 that ended at 6 and 5 fresh items, it has 3 + 5 + 4 = 12.
    items.insert(items.end(), before.begin(), before.begin() + at);
    items.insert(items.end(), branch->Items().begin(), branch->Items().end());
    items.insert(items.end(), before.begin() + tree.SubtreeEnd(at), before.end());
    // All directories above the branch lie before it, so their indexes are the same in both lists
    // and the old tree can name the parents.
    for (int up = tree.ParentOf(at); up >= 0; up = tree.ParentOf(up)) {
        items[static_cast<std::size_t>(up)].size += sizeChange;
        items[static_cast<std::size_t>(up)].fileCount += countChange;
    }
    // The totals are not summed again, since the copied items already include what lies below
    // them.
    result->Renumber();
    return result;
}

std::unique_ptr<TDirTreeItems> ScanDirTree(char letter, const std::function<bool()>& stop) {
    if (FatTreeTool* fat = Wired<FatTreeTool>()) {
        std::unique_ptr<TDirTreeItems> tree;
        // True settles it, even when the tree is null; only false leads to the listing below.
        if (fat->ScanFatTree(letter, stop, tree)) return tree;
    }
    TFoundDir root;
    root.path = root.item.shortName = root.item.longName = std::string{UpCase(letter)} + ":\\";
    return BuildDirTree(std::move(root), ReadDirectory, stop);
}

}  // namespace panels
