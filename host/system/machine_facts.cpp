/*
 * Reads the host's memory, disks and system name from the kernel through `/proc`, `/sys` and
 * `uname`. Nothing is cached, and a source that cannot be read gives zeros or an empty result, not
 * an error.
 */
#include "host/system/machine_facts.h"

#include <sys/utsname.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace host {
namespace {

constexpr char kMemoryInfo[] = "/proc/meminfo";
constexpr char kBlockDevices[] = "/sys/block";
constexpr std::int64_t kSectorSize = 512;  // the kernel counts every disk's size in these

}  // namespace

MemoryFacts Memory() {
    MemoryFacts facts;
    std::ifstream file(kMemoryInfo);
    std::string line;
    while (std::getline(file, line)) {
        std::istringstream fields(line);
        std::string key;
        std::int64_t kilobytes = 0;
        // Lines without a number after the key are skipped.
        if (!(fields >> key >> kilobytes)) continue;
        if (key == "MemTotal:") facts.totalKb = kilobytes;
        if (key == "MemAvailable:") facts.availableKb = kilobytes;
    }
    return facts;
}

std::vector<std::int64_t> DiskSizes() {
    namespace fs = std::filesystem;
    std::vector<std::string> names;
    std::error_code error;
    // The error code keeps a missing directory from throwing; the list is then empty.
    for (const auto& entry : fs::directory_iterator(kBlockDevices, error)) {
        const std::string name = entry.path().filename().string();
        // A CD-ROM drive is no disk of the BIOS.
        if (fs::exists(entry.path() / "device", error) && !name.starts_with("sr")) names.push_back(name);
    }
    // A directory is listed in no fixed order, so sorting by name keeps the disks in the same
    // places between calls.
    std::ranges::sort(names);

    std::vector<std::int64_t> sizes;
    for (const std::string& name : names) {
        std::ifstream file(std::string(kBlockDevices) + "/" + name + "/size");
        std::int64_t sectors = 0;
        // A size of 0, as a drive without a medium shows, is left out; 2048 sectors become 1048576
        // bytes.
        if (file >> sectors && sectors > 0) sizes.push_back(sectors * kSectorSize);
    }
    return sizes;
}

std::string SystemName() {
    utsname names{};
    if (uname(&names) != 0) return {};
    return std::string(names.sysname) + " " + names.release;
}

}  // namespace host
