#pragma once

#include <cstdint>

namespace tui {

// Ends the program's next sleep after at most this many ticks; with 0 it does not sleep at all. The wish holds for one
// sleep, so whoever waits for a moment repeats it on every idle pass.
void WakeWithin(std::int64_t ticks);

// Shows the screen, then sleeps until there is input, data on a port, or a wish falls due; for a second at most.
void SleepUntilInput();

// `TView::PollEvent` tells the program with these that the request for an event which follows must not sleep.
void SetPolling(bool on);
bool TakePolling();

}  // namespace tui
