#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "host/clock.h"
#include "host/files/file_info.h"

// What the panels tell the user menus and associations of their files. For the command line see
// "app/run/name_macros.h" and `Cmd::InsertIntoCommandLine`, whose text is a `host::ShellWord`.

namespace app {

// The entry under a panel's cursor. That of an empty panel is a directory without a name.
struct PanelFile {
    std::string directory;  // the DOS path of the directory that it lives in
    std::string name;       // the real one
    std::string shortName;  // its real 8.3 name; empty on a drive that has none
    std::int64_t size = 0;
    std::int64_t packedSize = 0;  // outside an archive, the size again
    host::CalendarTime time;
    host::FileAttrs attr;
    std::string description;
};

// The panel window fills this in on the broadcast `Cmd::QueryPanelFiles`, and on `Cmd::QueryPanelFileLists` the names
// too. A panel that is hidden leaves its fields empty. The shell writes the list files itself.
struct PanelFilesQuery {
    std::optional<PanelFile> active;
    std::optional<PanelFile> other;

    // The selected entries in the panel's order, or else the one under the cursor: real names, or full DOS paths where
    // a panel lists files of many directories.
    std::vector<std::string> activeNames;
    std::vector<std::string> otherNames;
};

PanelFilesQuery AskPanelFiles();
PanelFilesQuery AskPanelFileLists();

}  // namespace app
