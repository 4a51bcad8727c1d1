#pragma once

#include <cstdint>

namespace tui {

// Ends the program's next sleep after at most this many ticks; with 0 it does not sleep at all. The wish holds for one
// sleep, so whoever waits for a moment repeats it on every idle pass.
void WakeWithin(std::int64_t ticks);

// Shows the screen, then sleeps until there is input, a wake-up source is ready, or a wish falls due.
void SleepUntilInput();

}  // namespace tui
