#include <algorithm>
#include <optional>
#include <string>
#include <vector>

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

// The row above the status line is the command line.
std::string CommandLineRow(const Program& qv) {
    const std::string text = qv.Text();
    std::vector<std::string> rows;
    for (std::size_t from = 0; from < text.size();) {
        const std::size_t end = std::min(text.find('\n', from), text.size());
        rows.push_back(text.substr(from, end - from));
        from = end + 1;
    }
    while (!rows.empty() && rows.back().find_first_not_of(' ') == std::string::npos) rows.pop_back();
    if (rows.size() < 2) return {};
    std::string row = rows[rows.size() - 2];
    row.erase(row.find_last_not_of(' ') + 1);
    return row;
}

// A command typed on the command line, from Enter until the desktop is back with an empty line.
Figures TypedComeBack(test::Sandbox& sandbox) {
    Prepare(sandbox);
    Program qv(sandbox);
    qv.WaitFor(kReady);
    const double ours = BestOf(kRuns, [&] {
        qv.Type("true").WaitUntil("the typed line", [&qv] { return CommandLineRow(qv).ends_with(">true"); });
        return Seconds([&] {
            qv.Press("Enter").WaitUntil("the desktop",
                                        [&qv] { return qv.Shows(kReady) && CommandLineRow(qv).ends_with(">"); });
        });
    });
    return {ours, SecondsUntil(kReady, sandbox, Korvalith())};
}

const Case kStart{"shell/start among 100 files", "ls -l", 4, Start, 8};
const Case kComeBack{"shell/run the shell and come back", "a start", 3, ComeBack};
const Case kTypedComeBack{"shell/type true and come back", "a start", 3, TypedComeBack};

}  // namespace
}  // namespace bench
