#pragma once

namespace core {

// Starts a tone; one below 22 Hz is ignored. The speaker is the terminal's bell, which rings once however many tones
// follow before `NoSound`.
void Sound(int hertz);
void NoSound();

}  // namespace core
