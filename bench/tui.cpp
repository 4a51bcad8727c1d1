#include <algorithm>
#include <stdexcept>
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

// The column, from 1, at which a title begins on the menu bar.
int MenuTitleColumn(const Program& qv, std::string_view title) {
    const std::string text = qv.Text();
    const std::string top = text.substr(0, text.find('\n'));
    const std::size_t at = top.find(title);
    if (at == std::string::npos) throw std::runtime_error("The menu bar has no " + std::string(title));
    // Every character of the row counts once, whatever its length in UTF-8.
    return 1 +
           static_cast<int>(std::ranges::count_if(top.substr(0, at), [](char byte) { return (byte & 0xC0) != 0x80; }));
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
    qv.WaitFor(kReady);
    qv.Type("\x1b[<0;" + std::to_string(MenuTitleColumn(qv, "Tools") + 1) + ";1M").WaitFor("Calculator");
    return CpuWhileWatching(qv);
}

const Case kIdle{"tui/idle with the clock shown", "a core", 0.002, IdleWithClock};
const Case kHeldButton{"tui/mouse button held in a menu", "a core", 0.01, HeldMouseButton};

}  // namespace
}  // namespace bench
