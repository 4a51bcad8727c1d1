/*
 * Keeps the makers in a static table indexed by mode, null until set.
 */
#include "panels/window/half_views.h"

#include <array>

namespace panels {

HalfViewMaker& MakerOf(HalfMode mode) {
    static std::array<HalfViewMaker, 6> makers{};
    return makers[static_cast<std::size_t>(mode)];
}

}  // namespace panels
