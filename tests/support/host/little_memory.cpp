/*
 * Caps the address space just above its present size, runs a job under that cap and exits with its
 * verdict.
 */
#include "tests/support/host/little_memory.h"

#include <sys/resource.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>

namespace test {
namespace {

constexpr rlim_t kRoomLeft = 256 * 1024;
constexpr int kNotMeasured = 2;

}  // namespace

void RunWithLittleMemoryLeft(const std::function<bool()>& job) {
    long pages = 0;
    std::FILE* statm = std::fopen("/proc/self/statm", "r");
    if (!statm || std::fscanf(statm, "%ld", &pages) != 1) std::_Exit(kNotMeasured);
    std::fclose(statm);
    // The first number in statm counts pages: 1000 pages of 4096 bytes give a limit of 4096000 +
    // 262144 = 4358144 bytes.
    const rlimit limit{static_cast<rlim_t>(pages) * static_cast<rlim_t>(sysconf(_SC_PAGESIZE)) + kRoomLeft,
                       RLIM_INFINITY};
    setrlimit(RLIMIT_AS, &limit);
    std::_Exit(job() ? EXIT_SUCCESS : EXIT_FAILURE);
}

}  // namespace test
