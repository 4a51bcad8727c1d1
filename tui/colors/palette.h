#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "tui/views/draw_buffer.h"

// The application palette, to whose entries all views map their colours. resources/tui/colours.res names each entry and
// gives its defaults. By owner, in the order of the owner's own palette:
//
//   1          the desktop
//   2-7        menus and the status line
//   8-15       blue windows; 16-23 cyan windows; 24-31 gray windows (three of the frame, two of scroll bars, the texts)
//   32-63      dialogs, then 178 and 179 (hot keys of the selected and the default button)
//   104-110    the tree in a dialog or a window, after the dialog's entries
//   70, 64-69  the editor and the spreadsheet (passive frame, menu), then 71-78 (frame, bars, text, block), 164 and
//              182-185 (comments, the cursor's line and column), 189-191, 197, 198 (syntax)
//   80-103     the panel window (frame, files, title, quick view, tree, information), then 119-125 (the rows below the
//              files), 165 (column titles), 172 (directories), 173 (programs), 174-177, 180, 181 (groups 3 to 8),
//              186-188 (drive letters), 192-196 (groups 9 to 13)
//   112-118    the viewer, then 199-204 (syntax)
//   139-146    help, then 163 (marked words)
//   153, 147-152, 154-162    the disk editor, in the editor's order
//   166-171    the database viewer, then 212 and 213 (scroll bars)
//   205-211    the calendar
//
// No view uses 79, 111, 126-138 and 214-228.

namespace tui {

enum class PaletteKind : std::uint8_t { Color, BlackWhite, Mono };
inline constexpr std::size_t kPaletteKinds = 3;

// Entry N is at index N - 1. The colour palette has 228 entries, and the other two have 226.
using Attributes = std::vector<Attr>;

Attributes DefaultPalette(PaletteKind kind);

// Where the user was in the colour dialog: the group, and the item in each group.
struct ColorIndexes {
    std::uint8_t group = 0;
    std::vector<std::uint8_t> items;

    bool operator==(const ColorIndexes&) const = default;
};

struct ColorState {
    PaletteKind appPalette = PaletteKind::Color;
    bool showMarkers = false;  // Signs show the selection where colours cannot.
    std::array<Attributes, kPaletteKinds> palettes{
        DefaultPalette(PaletteKind::Color), DefaultPalette(PaletteKind::BlackWhite), DefaultPalette(PaletteKind::Mono)};
    std::optional<ColorIndexes> indexes;  // None until the colour dialog has been used.

    Attributes& Of(PaletteKind kind) { return palettes[static_cast<std::size_t>(kind)]; }
    Attributes& Current() { return Of(appPalette); }
};

// After a change, `TProgram::Repaint` shows it.
ColorState& Colors();

}  // namespace tui
