#include "loader/screen/pen.h"

#include <algorithm>
#include <array>
#include <span>

#include "host/terminal/video.h"

namespace loader {
namespace {

enum Code : int {
    kReset = 0,
    kBold = 1,
    kReverse = 7,
    kNotBold = 22,
    kNotReverse = 27,
    kForegrounds = 30,
    kOtherForeground = 38,
    kPlainForeground = 39,
    kBackgrounds = 40,
    kOtherBackground = 48,
    kPlainBackground = 49,
    kBrightForegrounds = 90,
    kBrightBackgrounds = 100,
};

constexpr int kBright = 8;
constexpr int kByIndex = 5;  // 38;5;index, as against 38;2;red;green;blue

// Terminals number red as 1 and blue as 4; the screen has them the other way round.
int FromTerminalOrder(int index) {
    constexpr std::array kColors{0, 4, 2, 6, 1, 5, 3, 7};
    return kColors[static_cast<std::size_t>(index % kBright)] + (index & kBright);
}

int Nearest(int red, int green, int blue) {
    const auto distance = [&](const host::Color& color) {
        const auto square = [](int ours, int theirs) { return (ours * 4 - theirs) * (ours * 4 - theirs); };
        return square(color.red, red) + square(color.green, green) + square(color.blue, blue);
    };
    const auto closer = [&](const host::Color& a, const host::Color& b) { return distance(a) < distance(b); };
    const auto& palette = host::kStandardPalette;
    return static_cast<int>(std::min_element(palette.begin(), palette.end(), closer) - palette.begin());
}

// The 256 colours are the sixteen, a cube of six levels, and a ramp of greys.
int FromIndex(int index) {
    constexpr int kCube = 16;
    constexpr int kGreys = 232;
    if (index < kCube) return FromTerminalOrder(index);
    if (index >= kGreys) {
        const int grey = 8 + 10 * (index - kGreys);
        return Nearest(grey, grey, grey);
    }
    const auto level = [](int step) { return step == 0 ? 0 : 55 + 40 * step; };
    const int place = index - kCube;
    return Nearest(level(place / 36), level(place / 6 % 6), level(place % 6));
}

// Takes the numbers that follow a 38 or a 48.
void TakeColor(std::span<const int>& rest, int& color) {
    const std::size_t wanted = !rest.empty() && rest[0] == kByIndex ? 2 : 4;
    if (rest.size() >= wanted) color = wanted == 2 ? FromIndex(rest[1] & 0xFF) : Nearest(rest[1], rest[2], rest[3]);
    rest = rest.subspan(std::min(wanted, rest.size()));
}

}  // namespace

void Pen::Select(const ControlSequence& sequence) {
    std::span<const int> rest(sequence.parameters.data(), sequence.count);
    while (!rest.empty()) {
        const int code = rest.front();
        rest = rest.subspan(1);
        if (code == kOtherForeground || code == kOtherBackground) {
            TakeColor(rest, code == kOtherForeground ? foreground_ : background_);
        } else {
            Apply(code);
        }
    }
}

void Pen::Apply(int code) {
    const auto among = [code](int first) { return code >= first && code < first + kBright; };
    if (code == kReset) *this = {};
    if (code == kBold || code == kNotBold) bold_ = code == kBold;
    if (code == kReverse || code == kNotReverse) reversed_ = code == kReverse;
    if (code == kPlainForeground) foreground_ = kPlainText;
    if (code == kPlainBackground) background_ = 0;
    if (among(kForegrounds)) foreground_ = FromTerminalOrder(code - kForegrounds);
    if (among(kBackgrounds)) background_ = FromTerminalOrder(code - kBackgrounds);
    if (among(kBrightForegrounds)) foreground_ = FromTerminalOrder(code - kBrightForegrounds + kBright);
    if (among(kBrightBackgrounds)) background_ = FromTerminalOrder(code - kBrightBackgrounds + kBright);
}

std::uint8_t Pen::Attribute() const {
    const int ink = bold_ ? foreground_ | kBright : foreground_;
    return static_cast<std::uint8_t>(reversed_ ? ink << 4 | background_ : background_ << 4 | ink);
}

}  // namespace loader
