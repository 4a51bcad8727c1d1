#pragma once

#include <cstdint>
#include <optional>

namespace panels {

// The glyph that turns in the screen's top left cell during long work. The cell is restored when this ends.
class BusyGlyph {
public:
    BusyGlyph() = default;
    BusyGlyph(const BusyGlyph&) = delete;
    BusyGlyph& operator=(const BusyGlyph&) = delete;
    ~BusyGlyph();

    // Cheap enough to be called for every entry.
    void Turn() {
        if (++calls_ % kCallsPerLook == 0) Advance();
    }

private:
    static constexpr unsigned kCallsPerLook = 256;

    void Advance();

    unsigned calls_ = 0;
    unsigned turns_ = 0;
    std::optional<std::int64_t> lastTick_;
    std::optional<char> covered_;
};

}  // namespace panels
