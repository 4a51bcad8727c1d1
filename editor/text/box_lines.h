#pragma once

#include <cstdint>

#include "editor/text/editor_text.h"

// Drawing frames of box characters with the cursor keys. Each character that is put down joins those around it.

namespace editor {

enum class LineDrawMode : std::uint8_t { Off = 0, Single = 1, Double = 2 };
enum class BoxDirection : std::int8_t { None = -1, Up = 0, Right = 1, Down = 2, Left = 3 };
enum class BoxAction : std::uint8_t { Move, Draw, Erase };

// The state of drawing in one editor: the mode, and the side through which the cursor entered its cell.
struct BoxDrawing {
    LineDrawMode mode = LineDrawMode::Off;
    BoxDirection entered = BoxDirection::None;
};

// One step in a direction: draw, erase or only move, then move the cursor. A new line is added below the last.
void DrawBoxLine(TEditorText& text, BoxDrawing& drawing, BoxDirection direction, BoxAction action);

}  // namespace editor
