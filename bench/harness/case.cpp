/*
 * Registers benchmark cases and gives them their tools: a clock, a memory meter, shell commands
 * and test files. Failures travel as exceptions through Seconds and BestOf, so a failed run yields
 * no figure.
 */
#include "bench/harness/case.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <stdexcept>

#include "tests/support/e2e/child_process.h"

namespace bench {

Case::Case(std::string name, std::string reference, double target, Measure measure, int memoryTarget)
    : name(std::move(name)),
      reference(std::move(reference)),
      target(target),
      measure(measure),
      memoryTarget(memoryTarget) {
    All().push_back(this);
}

std::vector<const Case*>& Case::All() {
    // Made on first use, so the list is ready whichever file's cases are constructed first.
    static std::vector<const Case*> cases;
    return cases;
}

double Seconds(const std::function<void()>& work) {
    const auto start = std::chrono::steady_clock::now();
    work();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

double BestOf(int runs, const std::function<double()>& measure) {
    // The first run is unconditional: a count of 3 leaves two for the loop, and a count of 0 still
    // runs once.
    double best = measure();
    while (--runs > 0) best = std::min(best, measure());
    return best;
}

// The peak is that of the whole process and includes what was resident before the work began.
std::int64_t PeakMemoryDuring(const std::function<void()>& work) {
    // Writing 5 there starts the high-water mark of the resident memory anew.
    if (!(std::ofstream("/proc/self/clear_refs") << "5" << std::flush))
        throw std::runtime_error("Cannot reset the peak");
    work();
    std::ifstream status("/proc/self/status");
    std::int64_t kilobytes = 0;
    for (std::string word; status >> word;) {
        if (word == "VmHWM:") status >> kilobytes;
    }
    return kilobytes * 1024;
}

double ShellSeconds(const test::Sandbox& sandbox, const std::string& command) {
    return Seconds([&] {
        // The sandbox path becomes the shell's $0, and the time includes starting the shell.
        const auto result =
            test::RunCommand({"sh", "-c", "cd \"$0\" && " + command, sandbox.Path()}, sandbox.environment);
        if (result.exitCode != 0) throw std::runtime_error(command + ": " + result.output);
    });
}

void MakeFiles(const test::Sandbox& sandbox, const std::string& directory, int count) {
    sandbox.MakeDirectory(directory);
    const std::string prefix = sandbox.Path(directory) + '/';
    for (int number = 0; number < count; ++number) {
        char name[32];
        std::snprintf(name, sizeof name, "file%06d.txt", number);
        // A failed creat gives -1, for which close returns -1 as well, so one test covers both
        // calls.
        if (close(creat((prefix + name).c_str(), 0644)) != 0) throw std::runtime_error("Cannot make " + prefix + name);
    }
}

}  // namespace bench
