#include "tui/events/wake_up.h"

#include <algorithm>
#include <optional>
#include <utility>

#include "host/terminal/terminal.h"
#include "tui/events/mouse.h"

namespace tui {
namespace {

// The screen saver and the idle program count in minutes, so they need no wish of their own.
constexpr host::Duration kLongestSleep = host::kSecond;

std::optional<std::int64_t> wakeTick;
bool polling = false;

}  // namespace

void WakeWithin(std::int64_t ticks) {
    const std::int64_t tick = host::Ticks() + ticks;
    wakeTick = std::min(tick, wakeTick.value_or(tick));
}

void SleepUntilInput() {
    const std::optional<std::int64_t> tick = std::exchange(wakeTick, std::nullopt);
    ShowMouse();
    host::TheTerminal().Wait(tick ? std::min(host::TimeUntilTick(*tick), kLongestSleep) : kLongestSleep);
    HideMouse();
}

void SetPolling(bool on) { polling = on; }

bool TakePolling() { return std::exchange(polling, false); }

}  // namespace tui
