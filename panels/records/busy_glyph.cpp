/*
 * Draws a turning glyph over the screen's first cell at most once per clock tick, keeps the
 * character it covered, and puts that back on destruction.
 */
#include "panels/records/busy_glyph.h"

#include <string_view>

#include "core/screen/screen.h"
#include "host/clock.h"
#include "host/terminal/terminal.h"

namespace panels {
namespace {

constexpr std::string_view kGlyphs = "|/-\\";

host::Cell* BusyCell() {
    return core::Screen().active && core::ScreenWidth() > 0 ? core::ScreenBuffer().data() : nullptr;
}

}  // namespace

BusyGlyph::~BusyGlyph() {
    if (host::Cell* cell = BusyCell(); cell && covered_) cell->ch = *covered_;
}

// Work that ends within its first tick shows nothing.
void BusyGlyph::Advance() {
    const std::int64_t now = host::Ticks();
    const bool due = lastTick_ && now != *lastTick_;
    lastTick_ = now;
    host::Cell* cell = due ? BusyCell() : nullptr;
    if (!cell) return;

    // Saved at the first drawing only: by the second, the cell holds a glyph of ours.
    if (!covered_) covered_ = cell->ch;
    cell->ch = kGlyphs[turns_++ % kGlyphs.size()];
    host::TheTerminal().RefreshIfDue();
}

}  // namespace panels
