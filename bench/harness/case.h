#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "tests/support/e2e/sandbox.h"

// A case measures the program and a reference in the same run, since only their ratio means anything on another
// machine. Each area has a file in bench/, in which defining a case is enough:
//
//     Figures CopyLargeFile(test::Sandbox& sandbox) {
//         ...make the files...
//         Program qv(sandbox);
//         qv.WaitFor("large").Press("End F5").WaitFor("Copy");
//         const double ours = Seconds([&] { qv.Press("Enter").WaitUntil(...); });
//         return {ours, ShellSeconds(sandbox, "cp large other"), qv.PeakMemory()};
//     }
//     const Case kCopy{"fileops/copy 1 GB", "cp", 1.2, CopyLargeFile};
namespace bench {

struct Figures {
    double ours = 0;  // Both in seconds, unless `counted`.
    double reference = 0;
    // In bytes. Left at 0, it becomes the most that the bench itself held during the case: right for a case that
    // times a call in this process, together with whatever the case made for it.
    std::int64_t peakMemory = 0;
    bool counted = false;  // the two are counts, such as bytes sent, and are printed as they are
};

struct Case {
    using Measure = Figures (*)(test::Sandbox&);

    // The target is the largest ratio that is good enough, and the memory target the most megabytes, if any.
    Case(std::string name, std::string reference, double target, Measure measure, int memoryTarget = 0);

    static std::vector<const Case*>& All();

    std::string name;
    std::string reference;
    double target;
    Measure measure;
    int memoryTarget;
};

double Seconds(const std::function<void()>& work);

// The least of several measurements: the one that the machine's other work disturbed least.
double BestOf(int runs, const std::function<double()>& measure);

// The most memory that this process held while it did the work, for cases that measure a call rather than a program.
std::int64_t PeakMemoryDuring(const std::function<void()>& work);

// How long a shell command takes at the root of C:. It must succeed.
double ShellSeconds(const test::Sandbox& sandbox, const std::string& command);

// Makes empty files named file000000.txt and so on in a directory of C:.
void MakeFiles(const test::Sandbox& sandbox, const std::string& directory, int count);

}  // namespace bench
