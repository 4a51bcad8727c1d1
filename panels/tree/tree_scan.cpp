#include "panels/tree/tree_scan.h"

#include <algorithm>

#include "core/files/files.h"
#include "core/files/paths.h"
#include "core/text/letter_case.h"
#include "panels/tools/fat_tree_tool.h"

namespace panels {
namespace {

using namespace core;

// Deeper directories are listed, but not read.
constexpr int kDeepestScanned = 39;

struct Node {
    TDirTreeItem item;
    std::string path;
    bool readable = true;  // not a mount point
    std::vector<std::size_t> children;
};

std::string ShortFormOf(std::string_view name) {
    std::string shortName = ShortNameOf(name);
    if (shortName.ends_with('.')) shortName.pop_back();
    return shortName;
}

void ReadOne(std::vector<Node>& nodes, std::size_t at) {
    Node& node = nodes[at];
    node.item.size = 0;
    if (!node.readable || node.item.level > kDeepestScanned) return;
    const auto listing = ListDirectory(node.path);
    if (!listing) return;

    std::vector<Node> found;
    for (const DirEntry entry : *listing) {
        if (entry.IsParent() || entry.attr.Has(FileAttr::VolumeId)) continue;
        if (!entry.IsSubdirectory()) {
            node.item.size += entry.size;
            ++node.item.fileCount;
            continue;
        }
        Node& child = found.emplace_back();
        child.item.longName = entry.name;
        child.item.shortName = ShortFormOf(entry.name);
        child.item.level = node.item.level + 1;
        child.item.dosTime = entry.DosTime();
        child.path = MakePath(node.path, entry.name);
        child.readable = !entry.mountPoint;
    }
    std::sort(found.begin(), found.end(), [](const Node& left, const Node& right) {
        const int order = CompareNames(left.item.longName, right.item.longName);
        return order != 0 ? order < 0 : left.item.longName < right.item.longName;
    });
    for (Node& child : found) {
        nodes[at].children.push_back(nodes.size());
        nodes.push_back(std::move(child));
    }
}

// Each directory followed by all below it.
std::unique_ptr<TDirTreeItems> Flatten(std::vector<Node>& nodes) {
    auto tree = std::make_unique<TDirTreeItems>();
    tree->Items().reserve(nodes.size());
    for (std::vector<std::size_t> pending{0}; !pending.empty();) {
        Node& node = nodes[pending.back()];
        pending.pop_back();
        tree->Items().push_back(std::move(node.item));
        pending.insert(pending.end(), node.children.rbegin(), node.children.rend());
    }
    tree->Renumber();
    tree->SumTotals();
    return tree;
}

}  // namespace

std::unique_ptr<TDirTreeItems> ScanDirTree(char letter, const std::function<bool()>& stop) {
    if (FatTreeTool* fat = Wired<FatTreeTool>()) {
        std::unique_ptr<TDirTreeItems> tree;
        if (fat->ScanFatTree(letter, stop, tree)) return tree;
    }
    const std::string root = std::string{UpCase(letter)} + ":\\";
    std::vector<Node> nodes(1);
    nodes.front().item.shortName = nodes.front().item.longName = root;
    nodes.front().path = root;
    for (std::size_t at = 0; at < nodes.size(); ++at) {
        if (stop && stop()) return nullptr;
        ReadOne(nodes, at);
        nodes[at].path = {};
    }
    return Flatten(nodes);
}

}  // namespace panels
