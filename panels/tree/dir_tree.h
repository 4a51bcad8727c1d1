#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "core/objects/collection.h"

namespace panels {

// One directory of a drive's tree.
//
// Stored form, 39 bytes and the long name: the 8.3 name (a length byte and 12 characters), 4 bytes that mean nothing,
// the level (1), the first cluster (2), the size (8), the flags (1), the file count (4), the DOS time (4), the index
// (2), then the long name with a closing NUL as a length-prefixed string.
struct TDirTreeItem {
    static constexpr int kMaxStoredLevel = 255;

    TDirTreeItem() = default;
    explicit TDirTreeItem(core::TStream& stream);
    void Store(core::TStream& stream) const;
    // Whether the stored form can hold it.
    bool Fits() const;

    bool Scanned() const { return size >= 0; }

    std::string shortName;  // for display; the root's is "C:\"
    std::string longName;   // the real name
    int level = 0;          // 0 for the root
    std::uint16_t cluster = 0;
    std::int64_t size = -1;  // of all the files in and below it; -1 until it is scanned
    std::int64_t fileCount = 0;
    std::uint32_t dosTime = 0;
    int index = 0;
    bool hasNextSibling = false;
    bool hasSubdirectories = false;
};

// The directories of a drive in depth-first order: each is followed by all that lies below it. The root is item 0.
class TDirTreeItems : public core::TCollection<TDirTreeItem> {
public:
    static constexpr std::uint16_t kObjType = 16337;

    TDirTreeItems() : TCollection(kGrowth, kGrowth) {}
    // A tree whose levels do not follow from each other fails the stream.
    explicit TDirTreeItems(core::TStream& stream);
    // Items that the form cannot hold are left out, with all that lies below them.
    void Store(core::TStream& stream) const override;

    const TDirTreeItem& operator[](int index) const { return Items()[static_cast<std::size_t>(index)]; }

    // Gives each item its index and flags again, after items were added or taken out.
    void Renumber();
    // Adds each item's size and file count to all above it. Unscanned items count as empty.
    void SumTotals();

    // The index just after the item's subtree.
    int SubtreeEnd(int index) const;
    // -1 for the root.
    int ParentOf(int index) const;
    // The full path of an item, as "C:\dir\sub".
    std::string PathOf(int index) const;
    // The index of a directory, -1 when the tree does not hold it. Names match exactly, or else when only one name
    // differs just in case. The drive letter is not looked at.
    int FindPath(std::string_view path) const;

private:
    static constexpr int kGrowth = 10;

    int FindChild(int parent, std::string_view name) const;

    // Built when first asked: each item's parent, and the children of each directory by name.
    mutable std::vector<int> parents_;
    mutable std::unordered_multimap<std::string, int> children_;
    void Index() const;
};

int FindTreePath(const TDirTreeItems& tree, std::string_view path);

}  // namespace panels
