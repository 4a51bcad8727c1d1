/*
 * Finds the display group of an entry, first by its kind and then by the configured masks.
 * `FileGroup` tries the masks whenever the kind leaves the group open, while the cache remembers
 * their answer by extension. Its constructor looks at the masks once to learn where an extension
 * begins, so a cache should not outlive a change of them.
 */
#include "panels/records/file_groups.h"

#include <algorithm>

#include "app/file_masks.h"

namespace panels {
namespace {

using namespace core;

constexpr std::size_t kMostCachedExtensions = 4096;

DisplayGroup GroupByMasks(std::string_view name) {
    const app::FileMasks& masks = app::GetFileMasks();
    if (MatchPreparedMaskList(name, masks.executables)) return DisplayGroup::Executable;
    for (std::size_t index = 0; index < masks.groups.size(); ++index) {
        if (MatchPreparedMaskList(name, masks.groups[index])) {
            // The groups are numbered on from `Archive`: index 0 gives 3 and index 2 gives 5. The
            // first list that matches wins.
            return static_cast<DisplayGroup>(static_cast<std::size_t>(DisplayGroup::Archive) + index);
        }
    }
    return DisplayGroup::None;
}

// The group of an entry for which no mask need be tried; `None` for the others.
DisplayGroup GroupByKind(std::string_view name, host::FileAttrs attr, bool executable) {
    if (name == "..") return DisplayGroup::Parent;
    if (attr.Has(host::FileAttr::Directory)) return DisplayGroup::Directory;
    return executable ? DisplayGroup::Executable : DisplayGroup::None;
}

bool SpansDots(const PreparedMaskList& list) {
    const auto mayTakeDot = [](const PreparedMaskList::Item& item) {
        return item.mask != "." && item.mask.find_first_of(".?^") != std::string::npos;
    };
    return !list.starred.empty() || std::any_of(list.exact.begin(), list.exact.end(), mayTakeDot);
}

}  // namespace

DisplayGroup FileGroup(std::string_view name, host::FileAttrs attr, bool executable) {
    const DisplayGroup group = GroupByKind(name, attr, executable);
    return group != DisplayGroup::None ? group : GroupByMasks(name);
}

FileGroupCache::FileGroupCache() {
    const auto& groups = app::GetFileMasks().groups;
    masksSpanDots_ = std::any_of(groups.begin(), groups.end(), SpansDots);
}

DisplayGroup FileGroupCache::GroupOf(std::string_view name, host::FileAttrs attr, bool executable) {
    if (const DisplayGroup group = GroupByKind(name, attr, executable); group != DisplayGroup::None) return group;

    // For "a.tar.gz" the key is ".tar.gz" when a mask may span dots, else ".gz". Without a dot the
    // position is `npos`, which is cut to the name's length below, so such names share the empty
    // key.
    const std::size_t dot = masksSpanDots_ ? name.find('.') : name.rfind('.');
    if (dot == 0) return GroupByMasks(name);
    const std::string_view extension = name.substr(std::min(dot, name.size()));
    if (const auto known = byExtension_.find(extension); known != byExtension_.end()) return known->second;

    const DisplayGroup group = GroupByMasks(name);
    // When full, the map keeps what it has, and a new extension is matched anew each time.
    if (byExtension_.size() < kMostCachedExtensions) byExtension_.emplace(extension, group);
    return group;
}

}  // namespace panels
