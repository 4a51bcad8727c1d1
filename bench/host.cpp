/*
 * Compares listing and saving through core, on a sandbox mounted as C:, with plain system calls on
 * the same host directory. Both cases mount the drive before the first core call, since the timed
 * functions name their files by DOS paths. Work that comes out incomplete throws, so that it
 * cannot pass for a fast result.
 */
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <stdexcept>
#include <string_view>
#include <vector>

#include "bench/harness/case.h"
#include "core/files/files.h"
#include "host/files/host_settings.h"
#include "host/files/native/unfinished_writes.h"

namespace bench {
namespace {

constexpr int kManyFiles = 100'000;

void StatAll(const std::string& path) {
    DIR* directory = opendir(path.c_str());
    if (!directory) throw std::runtime_error("Cannot read " + path);
    struct stat status {};
    // readdir also gives "." and "..", so 100,002 entries are looked up for 100,000 files.
    while (const dirent* entry = readdir(directory))
        fstatat(dirfd(directory), entry->d_name, &status, AT_SYMLINK_NOFOLLOW);
    closedir(directory);
}

void ListAll() {
    const auto listing = core::ListDirectory("C:\\");
    // The files lie in the root itself, so any further entry there would fail the case too.
    if (!listing || listing->size() != kManyFiles) throw std::runtime_error("The listing is incomplete");
}

Figures ListManyFiles(test::Sandbox& sandbox) {
    MakeFiles(sandbox, "", kManyFiles);
    host::MountDrives({.drives = {{'C', sandbox.Path()}}});
    // The memory comes from one more listing on its own, which keeps the making of the files out
    // of the figure.
    return {BestOf(7, [] { return Seconds(ListAll); }),
            BestOf(7, [&] { return Seconds([&] { StatAll(sandbox.Path()); }); }), PeakMemoryDuring(ListAll)};
}

const Case kListing{"host/list 100,000 files", "readdir and fstatat", 0.6, ListManyFiles};

constexpr int kSaves = 2'000;
constexpr std::string_view kSettings = "[Interface]\r\nCutDriveInfo=1\r\n";

// What a careful writer does without notes: a sibling, written, synced and renamed over the file.
void SaveBySibling(const std::string& path) {
    // O_EXCL needs the sibling's name to be free, and the rename of the previous save has freed
    // it. The sync comes before the rename, so that the name does not pass to contents that are
    // not yet on the disk.
    const std::string sibling = path + ".new";
    const int file = open(sibling.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (file < 0 || write(file, kSettings.data(), kSettings.size()) != static_cast<ssize_t>(kSettings.size()) ||
        fsync(file) != 0 || close(file) != 0 || rename(sibling.c_str(), path.c_str()) != 0)
        throw std::runtime_error("Cannot save " + path);
}

void SaveOurs() {
    if (!core::SaveFile("C:\\QV.INI", kSettings)) throw std::runtime_error("Cannot save C:\\QV.INI");
}

double Median(std::vector<double> times) {
    // Puts just the middle element in its place, without a full sort. For 2,000 times that is
    // index 1,000, the upper of the two middle ones. The list must not be empty.
    std::ranges::nth_element(times, times.begin() + times.size() / 2);
    return times[times.size() / 2];
}

// The saves take turns, so that both meet the same load on the disk, and the median of each stands for all of them.
Figures SaveSmallFiles(test::Sandbox& sandbox) {
    host::MountDrives({.drives = {{'C', sandbox.Path()}}});
    const std::string notes = sandbox.Path(".unfinished");
    const std::string path = sandbox.Path("REFERENCE.INI");
    std::vector<double> ours;
    std::vector<double> reference;
    host::KeepUnfinishedWritesIn(notes);
    for (int n = 0; n < kSaves; ++n) {
        ours.push_back(Seconds(SaveOurs));
        reference.push_back(Seconds([&] { SaveBySibling(path); }));
    }
    host::KeepUnfinishedWritesIn({});
    // Scaled up to all saves: a median of 0.5 ms is reported as 1,000 ms.
    return {Median(ours) * kSaves, Median(reference) * kSaves};
}

const Case kSaving{"host/save a small file 2,000 times, noting each save", "write, fsync and rename", 1.3,
                   SaveSmallFiles};

}  // namespace
}  // namespace bench
