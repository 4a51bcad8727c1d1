/*
 * Plays a short trill of two tones on the speaker, either at once or only if the settings want it
 * and the user has waited long enough.
 */
#include "fileops/job/done_sound.h"

#include "app/settings/panel_settings.h"
#include "core/system/speaker.h"

namespace fileops {
namespace {

constexpr int kLowHertz = 1259;
constexpr int kHighHertz = 1400;
constexpr int kTrills = 4;

// Returns with the tone still on, so tones follow each other without a gap and the last one needs
// NoSound.
void PlayTone(int hertz, int ticks) {
    core::Sound(hertz);
    core::DelayTicks(ticks);
}

}  // namespace

void PlayDoneSound() {
    core::DelayTicks(1);
    for (int trill = 0; trill < kTrills; ++trill) {
        PlayTone(kLowHertz, 1);
        PlayTone(kHighHertz, 1);
    }
    PlayTone(kLowHertz, 2);
    core::NoSound();
}

void PlayDoneSoundAfter(const core::TTickTimer& sinceLastQuestion, std::int64_t seconds) {
    const bool wanted = app::GetPanelSettings().fileManager.Has(app::FileManagerOption::DoneSound);
    if (wanted && core::ElapsedSecs(sinceLastQuestion) > seconds) PlayDoneSound();
}

}  // namespace fileops
