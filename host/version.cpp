/*
 * Takes the build time from the running executable's own modification time, or 0 if stat fails.
 */
#include "host/version.h"

#include <sys/stat.h>

namespace host {

std::string_view ProductVersion() { return KORVALITH_VERSION; }

std::int64_t BuildTime() {
    struct stat executable {};
    return stat("/proc/self/exe", &executable) == 0 ? executable.st_mtime : 0;
}

}  // namespace host
