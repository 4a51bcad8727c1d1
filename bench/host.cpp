#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>

#include <stdexcept>

#include "bench/harness/case.h"
#include "core/files/files.h"
#include "host/files/host_settings.h"

namespace bench {
namespace {

constexpr int kManyFiles = 100'000;

void StatAll(const std::string& path) {
    DIR* directory = opendir(path.c_str());
    if (!directory) throw std::runtime_error("Cannot read " + path);
    struct stat status {};
    while (const dirent* entry = readdir(directory))
        fstatat(dirfd(directory), entry->d_name, &status, AT_SYMLINK_NOFOLLOW);
    closedir(directory);
}

void ListAll() {
    const auto listing = core::ListDirectory("C:\\");
    if (!listing || listing->size() != kManyFiles) throw std::runtime_error("The listing is incomplete");
}

Figures ListManyFiles(test::Sandbox& sandbox) {
    MakeFiles(sandbox, "", kManyFiles);
    host::MountDrives({.drives = {{'C', sandbox.Path()}}});
    return {BestOf(7, [] { return Seconds(ListAll); }),
            BestOf(7, [&] { return Seconds([&] { StatAll(sandbox.Path()); }); }), PeakMemoryDuring(ListAll)};
}

const Case kListing{"host/list 100,000 files", "readdir and fstatat", 0.6, ListManyFiles};

}  // namespace
}  // namespace bench
