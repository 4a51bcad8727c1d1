/*
 * Keeps a drive's directories as a flat list in tree order, where each item's level says how deep
 * it lies, and stores and loads that list. A directory's descendants follow it directly, so
 * subtrees, parents and sibling marks all come from comparing levels. Index works out the parents
 * and a table of children by name when a lookup first needs them, and Renumber throws both away.
 * Code that adds, removes or renames items has to call Renumber before the next lookup, since
 * Index notices only a changed count.
 */
#include "panels/tree/dir_tree.h"

#include <algorithm>

#include "core/files/paths.h"
#include "core/streams/stream.h"
#include "core/text/letter_case.h"

namespace panels {
namespace {

using namespace core;

constexpr std::size_t kShortNameCapacity = 12;
constexpr std::size_t kRootLength = 3;
constexpr int kMostComponents = 128;

enum TreeFlag : std::uint8_t {
    kNextSibling = 0x01,
    kSubdirectories = 0x04,
};

// The parent's index and the name in upper case: a separator lies between them, since none is in a name.
std::string ChildKey(int parent, std::string_view name) { return std::to_string(parent) + '\\' + UpStrCopy(name); }

}  // namespace

TDirTreeItem::TDirTreeItem(TStream& stream) {
    shortName = stream.ReadFixedStr(kShortNameCapacity);
    stream.Skip(sizeof(std::uint32_t));
    level = stream.Read<std::uint8_t>();
    cluster = stream.Read<std::uint16_t>();
    size = stream.Read<std::int64_t>();
    const auto flags = stream.Read<std::uint8_t>();
    hasNextSibling = (flags & kNextSibling) != 0;
    hasSubdirectories = (flags & kSubdirectories) != 0;
    fileCount = stream.Read<std::int32_t>();
    dosTime = stream.Read<std::uint32_t>();
    index = stream.Read<std::uint16_t>();
    longName = stream.ReadStr();
    if (!longName.ends_with('\0')) stream.Reject();
    longName.pop_back();
    if (fileCount < 0 || size < 0) fileCount = 0;
}

void TDirTreeItem::Store(TStream& stream) const {
    stream.WriteFixedStr(shortName.substr(0, kShortNameCapacity), kShortNameCapacity);
    stream.Write<std::uint32_t>(0);
    stream.WriteChecked<std::uint8_t>(level);
    stream.Write<std::uint16_t>(cluster);
    stream.Write<std::int64_t>(size);
    stream.Write<std::uint8_t>((hasNextSibling ? kNextSibling : 0) | (hasSubdirectories ? kSubdirectories : 0));
    stream.Write<std::int32_t>(static_cast<std::int32_t>(std::clamp<std::int64_t>(fileCount, 0, INT32_MAX)));
    stream.Write<std::uint32_t>(dosTime);
    // An index above 65535 is cut here, but loading numbers the items anew.
    stream.Write<std::uint16_t>(static_cast<std::uint16_t>(index));
    stream.WriteStr(longName + '\0');
}

// The name needs room for the zero byte that Store appends, hence less than the limit and not
// equal to it.
bool TDirTreeItem::Fits() const { return longName.size() < TStream::kMaxStrLength && level <= kMaxStoredLevel; }

TDirTreeItems::TDirTreeItems(TStream& stream) : TCollection(stream) {
    if (!stream.Ok()) return;
    bool sound = !Empty() && Items().front().level == 0;
    for (std::size_t i = 1; sound && i < Items().size(); ++i) {
        const int level = Items()[i].level;
        // A level may rise by one at most: 0,1,2,1 passes, while 0,2 has an item without a parent.
        // Index relies on this when it looks one level up.
        sound = level >= 1 && level <= Items()[i - 1].level + 1;
    }
    if (!sound) {
        Items().clear();
        stream.Reject();
        return;
    }
    Renumber();
}

void TDirTreeItems::Store(TStream& stream) const {
    TDirTreeItems stored;
    for (int i = 0; i < Count();) {
        if (!(*this)[i].Fits()) {
            // What lies below goes too, or it would end up under a wrong parent.
            i = SubtreeEnd(i);
            continue;
        }
        stored.Items().push_back((*this)[i++]);
    }
    stored.Renumber();
    stored.SetLimit(stored.Count());
    // The qualified name calls the base class; a plain Store would call this method again without
    // end.
    stored.TCollection::Store(stream);
}

void TDirTreeItems::Renumber() {
    std::vector<TDirTreeItem>& items = Items();
    for (std::size_t i = 0; i < items.size(); ++i) {
        items[i].index = static_cast<int>(i);
        items[i].hasSubdirectories = i + 1 < items.size() && items[i + 1].level > items[i].level;
        items[i].hasNextSibling = false;
    }
    // The last item seen at each level is the one whose next sibling comes along, if any.
    std::vector<int> lastAtLevel;
    for (std::size_t i = 0; i < items.size(); ++i) {
        const auto level = static_cast<std::size_t>(items[i].level);
        if (lastAtLevel.size() > level && lastAtLevel[level] >= 0) items[lastAtLevel[level]].hasNextSibling = true;
        // Cutting off the deeper levels keeps cousins apart: in 0,1,2,1,2 the two items at level 1
        // are siblings, those at level 2 are not.
        lastAtLevel.resize(level + 1, -1);
        lastAtLevel[level] = static_cast<int>(i);
    }
    parents_.clear();
    children_.clear();
}

// Parents come before their children, so going backwards each total is complete before it is
// passed up: sizes 10, 20 and 30 in a chain become 60, 50 and 30. A second call would add the
// subtrees again.
void TDirTreeItems::SumTotals() {
    Index();
    std::vector<TDirTreeItem>& items = Items();
    // One that could not be read keeps its size unknown, and adds nothing.
    for (std::size_t i = items.size(); i-- > 1;) {
        TDirTreeItem& parent = items[static_cast<std::size_t>(parents_[i])];
        if (parent.Scanned()) parent.size += std::max<std::int64_t>(items[i].size, 0);
        parent.fileCount += items[i].fileCount;
    }
}

int TDirTreeItems::SubtreeEnd(int index) const {
    int end = index + 1;
    while (end < Count() && (*this)[end].level > (*this)[index].level) ++end;
    return end;
}

int TDirTreeItems::ParentOf(int index) const {
    Index();
    return index > 0 && index < Count() ? parents_[static_cast<std::size_t>(index)] : -1;
}

std::string TDirTreeItems::PathOf(int index) const {
    if (index < 0 || index >= Count()) return {};
    std::vector<int> chain;
    for (int i = index; i > 0; i = ParentOf(i)) chain.push_back(i);
    std::string path = (*this)[0].longName;
    for (auto i = chain.rbegin(); i != chain.rend(); ++i) path = MakePath(path, (*this)[*i].longName);
    return path;
}

// Index must have run. An exact spelling wins; otherwise the name must be the only one that
// differs just in case, so with Src and SRC side by side, src finds nothing.
int TDirTreeItems::FindChild(int parent, std::string_view name) const {
    const auto [first, last] = children_.equal_range(ChildKey(parent, name));
    int alike = -1;
    int count = 0;
    for (auto found = first; found != last; ++found) {
        if ((*this)[found->second].longName == name) return found->second;
        alike = found->second;
        ++count;
    }
    return count == 1 ? alike : -1;
}

int TDirTreeItems::FindPath(std::string_view path) const {
    if (Empty()) return -1;
    Index();
    // The root is skipped without a look at its letter; "C:\" itself finds item 0.
    std::string_view rest = path.substr(std::min(kRootLength, path.size()));
    int found = 0;
    for (int components = 0; !rest.empty(); ++components) {
        if (components == kMostComponents) return -1;
        const std::size_t end = std::min(rest.find_first_of("\\/"), rest.size());
        found = FindChild(found, rest.substr(0, end));
        if (found < 0) return -1;
        rest.remove_prefix(std::min(end + 1, rest.size()));
    }
    return found;
}

void TDirTreeItems::Index() const {
    if (std::ssize(parents_) == Count()) return;
    parents_.assign(Items().size(), -1);
    children_.clear();
    children_.reserve(Items().size());
    std::vector<int> atLevel;
    for (int i = 0; i < Count(); ++i) {
        const auto level = static_cast<std::size_t>((*this)[i].level);
        atLevel.resize(level + 1);
        atLevel[level] = i;
        if (level == 0) continue;
        // The last item seen one level up: levels 0,1,2,1 give the parents -1, 0, 1, 0.
        const int parent = atLevel[level - 1];
        parents_[static_cast<std::size_t>(i)] = parent;
        children_.emplace(ChildKey(parent, (*this)[i].longName), i);
    }
}

int FindTreePath(const TDirTreeItems& tree, std::string_view path) { return tree.FindPath(path); }

}  // namespace panels
