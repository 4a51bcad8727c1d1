#include "tests/support/tui/built_resources.h"

#include "core/files/directories.h"
#include "core/files/paths.h"
#include "host/files/drives.h"
#include "host/process/process.h"
#include "tui/resources/resource_file.h"
#include "tui/resources/strings.h"

namespace test {

void UseBuiltResources() {
    std::string buildDirectory = host::ExecutableDirectory();
    buildDirectory.erase(buildDirectory.rfind("/tests"));
    core::Directories().program = core::WithSeparator(host::TheDrives().Reach(buildDirectory + "/lib/korvalith"));
    tui::GetString({});
    tui::OpenResourceFile();
}

}  // namespace test
