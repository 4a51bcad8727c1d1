#include "tui/colors/palette.h"

#include "resources/tui/colours.h"

namespace tui {

Attributes DefaultPalette(PaletteKind kind) {
    constexpr std::span<const Attr> kDefaults[] = {DefaultColors::kColor, DefaultColors::kBlackWhite,
                                                   DefaultColors::kMono};
    const std::span<const Attr> defaults = kDefaults[static_cast<std::size_t>(kind)];
    return {defaults.begin(), defaults.end()};
}

ColorState& Colors() {
    static ColorState state;
    return state;
}

}  // namespace tui
