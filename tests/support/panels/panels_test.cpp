/*
 * Gives each test of the panels a clean start, and turns file records into plain names that a test
 * can compare.
 */
#include "tests/support/panels/panels_test.h"

#include "core/files/paths.h"
#include "panels/drives/stream_types.h"
#include "panels/drives/temp_list.h"
#include "panels/tree/tree_cache.h"

namespace test {

// The tree cache and the temporary list outlive the fixture, so the constructor and the destructor
// both clear them, and nothing passes between these tests and others in the same program.
PanelsTest::PanelsTest() {
    panels::RegisterDrives();
    panels::ForgetDirTrees();
    panels::TempList().Items().clear();
}

PanelsTest::~PanelsTest() {
    panels::ForgetDirTrees();
    panels::TempList().Items().clear();
}

std::string PanelsTest::OnC(std::string_view path) { return core::MakePath("C:\\", path); }

std::vector<std::string> PanelsTest::NamesOf(const panels::TFileRecList& files) {
    std::vector<std::string> names;
    for (const panels::FileRecPtr& rec : files) names.push_back(rec->longName);
    return names;
}

// Keeps the order of the records, and gives an empty list when none is selected.
std::vector<std::string> PanelsTest::SelectedNamesOf(const panels::TFileRecList& files) {
    std::vector<std::string> names;
    for (const panels::FileRecPtr& rec : files) {
        if (rec->selected) names.push_back(rec->longName);
    }
    return names;
}

}  // namespace test
