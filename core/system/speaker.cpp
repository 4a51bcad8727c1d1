#include "core/system/speaker.h"

#include <utility>

#include "host/terminal/terminal.h"

namespace core {
namespace {

constexpr int kLowestTone = 22;

bool sounding = false;

}  // namespace

void Sound(int hertz) {
    if (hertz >= kLowestTone && !std::exchange(sounding, true)) host::TheTerminal().Bell();
}

void NoSound() { sounding = false; }

}  // namespace core
