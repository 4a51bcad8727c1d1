#include "host/memory_status.h"

#include <array>
#include <fstream>
#include <sstream>
#include <string>
#include <string_view>

namespace host {
namespace {

constexpr std::int64_t kKilobyte = 1024;

struct Figure {
    std::string_view key;
    std::int64_t MemoryStatus::*bytes;
};

constexpr std::array kFigures{
    Figure{"MemTotal:", &MemoryStatus::totalBytes},
    Figure{"MemAvailable:", &MemoryStatus::availableBytes},
    Figure{"MemFree:", &MemoryStatus::freeBytes},
};

}  // namespace

// /proc/meminfo has a line for each figure, such as "MemTotal:  16318452 kB".
std::optional<MemoryStatus> QueryMemoryStatus() {
    std::ifstream info("/proc/meminfo");
    MemoryStatus status;
    std::size_t known = 0;
    for (std::string line; std::getline(info, line);) {
        std::istringstream words(line);
        std::string key;
        std::int64_t kilobytes = 0;
        if (!(words >> key >> kilobytes)) continue;
        for (const Figure& figure : kFigures) {
            if (figure.key != key) continue;
            status.*figure.bytes = kilobytes * kKilobyte;
            ++known;
        }
    }
    if (known < kFigures.size() || status.totalBytes <= 0) return std::nullopt;
    return status;
}

}  // namespace host
