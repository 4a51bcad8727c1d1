#pragma once

#include <cstdint>

#include "core/time/tick_timer.h"

namespace fileops {

// The signal that a long job has ended.
void PlayDoneSound();

// Plays it if the settings ask for it, and the user has been left waiting for more than that many seconds.
void PlayDoneSoundAfter(const core::TTickTimer& sinceLastQuestion, std::int64_t seconds);

}  // namespace fileops
