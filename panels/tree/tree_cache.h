#pragma once

#include <cstdint>
#include <memory>
#include <string_view>

#include "tui/views/view.h"

// Each drive's directory tree, kept in memory until the drive changes and, if its options say so, in a file between
// runs.

namespace panels {

class TDirTreeItems;

// A tree never changes: a newer one takes its place, and whoever shows the old one keeps it alive.
using DirTreePtr = std::shared_ptr<const TDirTreeItems>;

// The cached tree, built if there is none. With `rescan`, one that came from the file will not do.
// Null when the drive cannot be read, or the user has stopped the scan.
DirTreePtr GetDirTree(char letter, bool rescan);
// Builds it now: from the tree file, unless `rescan`.
DirTreePtr BuildDirTree(char letter, bool rescan);
void ForgetDirTrees();

// The size of all the files in and below a directory; 0 when the tree does not hold it.
std::int64_t GetDirSizeFromTree(std::string_view path);

// Tells the drive's tree file, if it has one, of a directory that was made or removed. It costs next to nothing: the
// changes are collected, and written together by `FlushTreeFiles`.
void UpdateTreeFile(std::string_view path, bool removed);
void FlushTreeFiles();

// The hidden view that keeps the cache true on `Cmd::TreeChanged`, which carries the directory that has changed.
class TTreeCacheWatcher : public tui::TView {
public:
    static constexpr std::uint16_t kObjType = 3331;

    TTreeCacheWatcher();
    explicit TTreeCacheWatcher(core::TStream& stream) : TView(stream) {}

    void HandleEvent(tui::TEvent& event) override;
};

}  // namespace panels
