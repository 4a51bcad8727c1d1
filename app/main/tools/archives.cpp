// Archives: their stream types, and what find files reads of them.

#include "app/main/tool.h"
#include "archives/archive_search.h"
#include "archives/detection.h"
#include "panels/tools/wired.h"

namespace app_main {
namespace {

archives::TArchiveSearch archiveSearch;

void ConnectArchives() { panels::Wired<fileops::ArchiveSearchTool>() = &archiveSearch; }

}  // namespace

Tool ArchivesTool() {
    return {
        .registerTypes = archives::RegisterArchiverTypes,
        .connect = ConnectArchives,
    };
}

}  // namespace app_main
