#include "core/screen/vga_palette.h"

#include "core/screen/screen.h"
#include "host/terminal/terminal.h"

namespace core {
namespace {

constexpr std::size_t kColors = std::tuple_size_v<Palette16>;
constexpr int kFadeSteps = 64;
// Every picture of a fade repaints the whole terminal, so only some of the steps are shown.
constexpr int kStepsPerPicture = 8;

Palette16& Dac() { return host::TheTerminal().video.palette; }

// The colour registers hold six bits.
Color Masked(Color color) {
    const auto mask = [](std::uint8_t level) { return static_cast<std::uint8_t>(level & host::kFullIntensity); };
    return {mask(color.red), mask(color.green), mask(color.blue)};
}

void Approach(std::uint8_t& level, std::uint8_t goal) {
    if (level != goal) level < goal ? ++level : --level;
}

void FadeTo(const Palette16& goal) {
    for (int step = 1; step <= kFadeSteps; ++step) {
        for (std::size_t i = 0; i < kColors; ++i) {
            const Color wanted = Masked(goal[i]);
            Approach(Dac()[i].red, wanted.red);
            Approach(Dac()[i].green, wanted.green);
            Approach(Dac()[i].blue, wanted.blue);
        }
        if (step % kStepsPerPicture == 0) host::TheTerminal().Pause(Screen().fadeDelay * kStepsPerPicture);
    }
}

}  // namespace

PaletteBytes ToBytes(const Palette16& palette) {
    PaletteBytes bytes{};
    for (std::size_t i = 0; i < kColors; ++i) {
        bytes[i] = palette[i].red;
        bytes[kColors + i] = palette[i].green;
        bytes[2 * kColors + i] = palette[i].blue;
    }
    return bytes;
}

Palette16 PaletteFromBytes(const PaletteBytes& bytes) {
    Palette16 palette;
    for (std::size_t i = 0; i < kColors; ++i) palette[i] = {bytes[i], bytes[kColors + i], bytes[2 * kColors + i]};
    return palette;
}

Color GetDacColor(int index) { return Dac()[static_cast<std::size_t>(index) % kColors]; }

void SetDacColor(int index, Color color) { Dac()[static_cast<std::size_t>(index) % kColors] = Masked(color); }

Palette16 ReadPalette16() { return Dac(); }

void SetPalette16(const Palette16& palette) {
    for (std::size_t i = 0; i < kColors; ++i) Dac()[i] = Masked(palette[i]);
}

void RestorePalette(bool forgetUsers) {
    if (forgetUsers) Screen().palette = host::kStandardPalette;
    SetPalette16(host::kStandardPalette);
}

void BlackPalette() { SetPalette16({}); }

void FadeIn() {
    FadeTo(Screen().palette);
    Screen().fadedIn = true;
}

void FadeOut() {
    FadeTo({});
    Screen().fadedIn = false;
}

}  // namespace core
