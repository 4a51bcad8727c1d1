/*
 * Finds the built resources from the place of the running test program and opens them.
 */
#include "tests/support/tui/built_resources.h"

#include "core/files/directories.h"
#include "core/files/paths.h"
#include "host/files/drives.h"
#include "host/process/process.h"
#include "tui/resources/resource_file.h"
#include "tui/resources/strings.h"

namespace test {

std::string BuiltResourceDirectory() {
    const std::string testDirectory = host::ExecutableDirectory();
    // Cuts at the last "/tests", so "/out/tests/tui" becomes "/out" before the library path is
    // added.
    return testDirectory.substr(0, testDirectory.rfind("/tests")) + "/lib/korvalith";
}

void UseBuiltResources() {
    // The directory must be set before the two reads below.
    core::Directories().program = core::WithSeparator(host::TheDrives().Reach(BuiltResourceDirectory()));
    tui::GetString({});
    tui::OpenResourceFile();
}

}  // namespace test
