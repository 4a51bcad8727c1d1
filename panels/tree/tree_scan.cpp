#include "panels/tree/tree_scan.h"

#include "core/files/files.h"
#include "core/files/paths.h"
#include "core/text/letter_case.h"
#include "panels/tools/fat_tree_tool.h"
#include "panels/tree/tree_builder.h"

namespace panels {
namespace {

using namespace core;

std::string ShortFormOf(std::string_view name) {
    std::string shortName = ShortNameOf(name);
    if (shortName.ends_with('.')) shortName.pop_back();
    return shortName;
}

std::vector<TFoundDir> ReadDirectory(TFoundDir& dir) {
    std::vector<TFoundDir> found;
    const auto listing = ListDirectory(dir.path);
    if (!listing) return found;
    for (const DirEntry entry : *listing) {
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

}  // namespace

std::unique_ptr<TDirTreeItems> ScanDirTree(char letter, const std::function<bool()>& stop) {
    if (FatTreeTool* fat = Wired<FatTreeTool>()) {
        std::unique_ptr<TDirTreeItems> tree;
        if (fat->ScanFatTree(letter, stop, tree)) return tree;
    }
    TFoundDir root;
    root.path = root.item.shortName = root.item.longName = std::string{UpCase(letter)} + ":\\";
    return BuildDirTree(std::move(root), ReadDirectory, stop);
}

}  // namespace panels
