// korvalith_bench [text...] runs the cases whose names hold one of the texts, or all of them. A missed target is
// marked, but only a case that could not be measured makes the run fail.

#include <algorithm>
#include <cstdio>
#include <exception>
#include <span>

#include "bench/harness/case.h"

namespace {

using bench::Case;

constexpr double kMegabyte = 1024 * 1024;
constexpr double kMillisecondsPerSecond = 1000;

void PrintHeading() {
    std::printf("%-40s %10s %10s  %-22s %7s %7s %8s\n", "case", "ours ms", "ref. ms", "reference", "ratio", "target",
                "peak MB");
}

void PrintFigures(const Case& c, const bench::Figures& figures) {
    const double ratio = figures.ours / figures.reference;
    const double megabytes = static_cast<double>(figures.peakMemory) / kMegabyte;
    // Timed cases hold seconds, so 0.25 prints as 250.00 ms; counts print unscaled.
    const double scale = figures.counted ? 1 : kMillisecondsPerSecond;
    std::printf("%10.2f %10.2f  %-22s %7.3g %7.3g", figures.ours * scale, figures.reference * scale,
                c.reference.c_str(), ratio, c.target);
    std::printf(" %8.1f", megabytes);
    if (c.memoryTarget > 0) std::printf(" of %d", c.memoryTarget);
    // The target itself still passes: a ratio of 1.2 against a target of 1.2 is not missed. A
    // memory target of 0 switches the memory check off.
    const bool missed = ratio > c.target || (c.memoryTarget > 0 && megabytes > c.memoryTarget);
    std::puts(missed ? "  MISSED" : "");
}

bool Run(const Case& c) {
    std::printf("%-40s ", c.name.c_str());
    // The line gets its newline only after the measurement, so without the flush the name of a
    // long case could stay in the buffer while it runs.
    std::fflush(stdout);
    try {
        test::Sandbox sandbox;
        bench::Figures figures;
        const std::int64_t ownPeak = bench::PeakMemoryDuring([&] { figures = c.measure(sandbox); });
        if (figures.peakMemory == 0) figures.peakMemory = ownPeak;
        PrintFigures(c, figures);
        return true;
    } catch (const std::exception& failure) {
        std::printf("FAILED: %s\n", failure.what());
        return false;
    }
}

bool IsChosen(const Case& c, std::span<char*> texts) {
    const auto isInName = [&](const char* text) { return c.name.find(text) != c.name.npos; };
    return texts.empty() || std::any_of(texts.begin(), texts.end(), isInName);
}

}  // namespace

int main(int count, char** arguments) {
    std::vector<const Case*>& cases = Case::All();
    // The language leaves the order of static initialization across source files open, so sorting
    // by name keeps the table the same from build to build.
    std::sort(cases.begin(), cases.end(), [](const Case* a, const Case* b) { return a->name < b->name; });
    PrintHeading();
    bool measured = true;
    for (const Case* c : cases) {
        // Run stands on the right of &=, which does not short-circuit, so the cases after a failed
        // one are still measured. The span skips the program's name and is empty when no text is
        // given.
        if (IsChosen(*c, {arguments + 1, arguments + count})) measured &= Run(*c);
    }
    return measured ? 0 : 1;
}
