/*
 * Checks whom a notice of a changed disk reaches: a probe view beside the panels and the watcher
 * of the cached directory tree. Each round caches the tree of C:, makes a directory that the cache
 * cannot know, sends the notice and looks for that directory. It may show up only after a change
 * of directories.
 */
#include "disktools/notices/changed_disk.h"

#include <algorithm>

#include "panels/tree/dir_tree.h"
#include "panels/tree/tree_cache.h"
#include "resources/app/commands.h"
#include "resources/panels/commands.h"
#include "tests/support/panels/panels_test.h"
#include "tests/support/tui/probe_view.h"

namespace disktools {
namespace {

class ChangedDisk : public test::PanelsTest {};

// The cached tree and the views beside the panels take these notices as commands only; a broadcast passes them by.
TEST_F(ChangedDisk, ReachesTheCachedTreeAndTheViewsBesideThePanels) {
    struct Case {
        DiskChange change;
        bool treeReadAgain;
    };
    program.Insert(std::make_unique<panels::TTreeCacheWatcher>());
    auto* view = program.Insert(std::make_unique<test::ProbeView>());
    int dirNotices = 0;
    view->onEvent = [&](tui::TEvent& event) {
        if (event.IsCommand(Cmd::CurrentDirChanged)) ++dirNotices;
        if (auto* letter = event.IsCommand(Cmd::DriveInUse) ? event.info.Get<std::string>() : nullptr) letter->clear();
    };
    for (const Case& c : {Case{DiskChange::Files, false}, Case{DiskChange::Directories, true}}) {
        SCOPED_TRACE(static_cast<int>(c.change));
        // Reads the tree anew before the directory is made, so the cached copy is sure to lack it.
        ASSERT_TRUE(panels::GetDirTree('C', true));
        dirNotices = 0;
        const std::string added = c.treeReadAgain ? "restored" : "unheard";
        drive.MakeDirectory(added);

        TellViewsOfChangedDisk('C', c.change);
        EXPECT_EQ(dirNotices, 1);
        // With false a cached tree will do, so the new directory is found only if the notice
        // caused another reading.
        const panels::DirTreePtr tree = panels::GetDirTree('C', false);
        ASSERT_TRUE(tree);
        EXPECT_EQ(panels::FindTreePath(*tree, "C:\\" + added) > 0, c.treeReadAgain);
    }
}

}  // namespace
}  // namespace disktools
