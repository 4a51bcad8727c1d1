/*
 * Builds a tree level by level in a flat list of nodes, then puts it in depth-first order. ReadOne
 * appends a directory's children to the end of the list, where BuildDirTree's loop reaches them
 * later, and Flatten moves the items out once all are read.
 */
#include "panels/tree/tree_builder.h"

#include <algorithm>

#include "core/text/letter_case.h"

namespace panels {
namespace {

constexpr int kDeepestScanned = 39;

struct Node {
    TFoundDir found;
    // Positions in the node list, not pointers, since the list reallocates as it grows.
    std::vector<std::size_t> children;
};

void ReadOne(std::vector<Node>& nodes, std::size_t at, const DirectoryReader& read) {
    TDirTreeItem& item = nodes[at].found.item;
    // The reader adds to this zero. The file count is not reset here, so a caller that reuses an
    // item must clear it.
    item.size = nodes[at].found.damaged ? -1 : 0;
    if (!nodes[at].found.readable || nodes[at].found.damaged || item.level > kDeepestScanned) return;
    std::vector<TFoundDir> found = read(nodes[at].found);
    std::ranges::sort(found, [](const TFoundDir& left, const TFoundDir& right) {
        const int order = core::CompareNames(left.item.longName, right.item.longName);
        return order != 0 ? order < 0 : left.item.longName < right.item.longName;
    });
    const int level = nodes[at].found.item.level + 1;
    for (TFoundDir& child : found) {
        child.item.level = level;
        nodes[at].children.push_back(nodes.size());
        nodes.push_back({std::move(child), {}});
    }
}

// Each directory followed by all below it.
std::unique_ptr<TDirTreeItems> Flatten(std::vector<Node>& nodes) {
    auto tree = std::make_unique<TDirTreeItems>();
    tree->Items().reserve(nodes.size());
    for (std::vector<std::size_t> pending{0}; !pending.empty();) {
        Node& node = nodes[pending.back()];
        pending.pop_back();
        tree->Items().push_back(std::move(node.found.item));
        // Pushed in reverse so that the first child is popped first. If 0 has children 1 and 2,
        // and 1 has child 3, the order is 0, 1, 3, 2.
        pending.insert(pending.end(), node.children.rbegin(), node.children.rend());
    }
    tree->Renumber();
    tree->SumTotals();
    return tree;
}

}  // namespace

std::unique_ptr<TDirTreeItems> BuildDirTree(TFoundDir root, const DirectoryReader& read,
                                            const std::function<bool()>& stop) {
    std::vector<Node> nodes;
    nodes.push_back({std::move(root), {}});
    for (std::size_t at = 0; at < nodes.size(); ++at) {
        if (stop && stop()) return nullptr;
        ReadOne(nodes, at, read);
        nodes[at].found.path = {};
    }
    return Flatten(nodes);
}

}  // namespace panels
