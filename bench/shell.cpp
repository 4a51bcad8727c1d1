#include <optional>

#include "bench/harness/case.h"
#include "bench/harness/program.h"

namespace bench {
namespace {

constexpr int kRuns = 25;
constexpr int kFiles = 100;
constexpr std::string_view kReady = "Options";

// Makes the files, and has the first start, which writes the settings, over with.
void Prepare(test::Sandbox& sandbox) {
    MakeFiles(sandbox, "", kFiles);
    Program(sandbox).WaitFor(kReady).Press("Alt+X Enter").WaitForExit();
}

double SecondsUntil(std::string_view text, const test::Sandbox& sandbox, const test::Command& command) {
    return BestOf(kRuns, [&] {
        std::optional<Program> program;
        return Seconds([&] { program.emplace(sandbox, "", command).WaitFor(text); });
    });
}

Figures Start(test::Sandbox& sandbox) {
    Prepare(sandbox);
    return {SecondsUntil(kReady, sandbox, Korvalith()), SecondsUntil("file000099", sandbox, {"ls", "-l"}),
            Program(sandbox).WaitFor(kReady).PeakMemory()};
}

// The shell is `true`, so that what is timed is the way out and back. The menu is gone once the program is back.
Figures ComeBack(test::Sandbox& sandbox) {
    Prepare(sandbox);
    sandbox.environment.push_back("SHELL=true");
    Program qv(sandbox);
    qv.WaitFor(kReady);
    const auto isBack = [&qv] { return qv.Shows(kReady) && !qv.Shows("Redraw"); };
    const double ours = BestOf(kRuns, [&] {
        qv.Press("F9 Enter").WaitFor("Redraw");
        return Seconds([&] { qv.Press("s").WaitUntil("the desktop", isBack); });
    });
    return {ours, SecondsUntil(kReady, sandbox, Korvalith()), qv.PeakMemory()};
}

const Case kStart{"shell/start among 100 files", "ls -l", 4, Start, 8};
const Case kComeBack{"shell/run true and come back", "a start", 3, ComeBack};

}  // namespace
}  // namespace bench
