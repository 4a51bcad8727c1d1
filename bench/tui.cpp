#include <string>

#include "bench/harness/case.h"
#include "bench/harness/program.h"

namespace bench {
namespace {

constexpr std::string_view kReady = "Options";
constexpr double kWatchedSeconds = 10;

// The clock shows hours, minutes and seconds at the right of the menu bar.
bool ShowsClock(const Program& qv) {
    const std::string text = qv.Text();
    const std::string top = text.substr(0, text.find('\n'));
    return top.find(':') != top.rfind(':');
}

// The processor time that the program takes while the wall clock runs for that long.
Figures CpuWhileWatching(Program& qv) {
    const double before = qv.CpuSeconds();
    qv.Watch(kWatchedSeconds);
    return {qv.CpuSeconds() - before, kWatchedSeconds};
}

Figures IdleWithClock(test::Sandbox& sandbox) {
    Program qv(sandbox);
    qv.WaitFor(kReady).WaitUntil("the clock", [&] { return ShowsClock(qv); });
    return CpuWhileWatching(qv);
}

// The button goes down on a title of the menu bar and stays down, so that the menu follows the pointer meanwhile.
Figures HeldMouseButton(test::Sandbox& sandbox) {
    Program qv(sandbox);
    qv.WaitFor(kReady).Type("\x1b[<0;6;1M").WaitFor("Calculator");
    return CpuWhileWatching(qv);
}

const Case kIdle{"tui/idle with the clock shown", "a core", 0.002, IdleWithClock};
const Case kHeldButton{"tui/mouse button held in a menu", "a core", 0.01, HeldMouseButton};

}  // namespace
}  // namespace bench
