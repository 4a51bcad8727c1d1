#include "tui/events/input_queue.h"

#include <deque>
#include <utility>

#include "host/terminal/terminal.h"
#include "tui/events/wake_up.h"

namespace tui {
namespace {

constexpr std::size_t kMaxWaitingReports = 16;

struct PendingInput {
    std::optional<host::Input> key;
    std::deque<host::MouseReport> reports;
    int presses = 0;
} pending;

// While only keys are asked for, the reports pile up; the newest state is the one that must not be lost.
void PutAside(const host::MouseReport& report) {
    if (pending.reports.size() == kMaxWaitingReports) pending.reports.pop_back();
    pending.reports.push_back(report);
    pending.presses += !report.buttons.Empty();
}

// False when the input was a mouse report.
bool PollOnce() {
    std::optional<host::Input> input = host::TheTerminal().Poll();
    const auto* report = input ? std::get_if<host::MouseReport>(&*input) : nullptr;
    if (report) {
        PutAside(*report);
    } else {
        pending.key = std::move(input);
    }
    return !report;
}

}  // namespace

std::optional<host::Input> NextKeyInput() {
    if (!pending.key && !PollOnce()) WakeWithin(0);
    return std::exchange(pending.key, std::nullopt);
}

std::optional<host::MouseReport> NextMouseReport() {
    if (pending.reports.empty() && !pending.key) PollOnce();
    if (pending.reports.empty()) return std::nullopt;
    const host::MouseReport report = pending.reports.front();
    pending.reports.pop_front();
    return report;
}

int MousePresses() { return pending.presses; }

void DropPendingInput() { pending = {}; }

}  // namespace tui
