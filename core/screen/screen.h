#pragma once

#include <cstdint>
#include <optional>
#include <span>

#include "host/terminal/video.h"

// The text screen that the views draw on: its cells, mode and cursor. The colours are in vga_palette.h.
namespace core {

using host::Cell;
using host::CursorShape;
using host::ScreenImage;
using host::ScreenSize;

// A BIOS mode below 80h, or one of the program's own: 80h-87h have 40 columns, 90h-97h 80 and A0h-A7h 94, each with
// 12, 14, 25, 30, 34, 43, 50 and 60 rows, and 109h-10Ch have 132 columns with 25, 43, 50 and 60.
enum class ScreenMode : std::uint16_t {
    Color40 = 0x01,
    BlackWhite80 = 0x02,
    Color80 = 0x03,  // Also the mode of a terminal whose size no other mode has.
    Mono = 0x07,
    Text40x25 = 0x82,
    Text80x25 = 0x92,
    Text80x43 = 0x95,
    Text80x50 = 0x96,
};

struct ScreenState {
    std::uint8_t fadeDelay = 0;  // Setting: microseconds between the steps of a fade; 0 for no fading.
    bool blinking = false;       // Setting: blinking rather than bright backgrounds.
    bool usePalette = true;      // Setting: `palette` is loaded after a change of mode.
    host::Palette16 palette = host::kStandardPalette;  // Setting: the user's colours.

    ScreenMode mode = ScreenMode::Color80;
    bool active = false;  // Between InitVideo and DoneVideo.
    bool fadedIn = false;
    // What the commands have left on the terminal, as the loader tells it: the user screen and the desktop's
    // background.
    std::optional<ScreenImage> startupScreen;
};

ScreenState& Screen();

// Takes the terminal over and sizes the screen to it. False when there is no terminal.
bool InitVideo();
// Gives the terminal back, which shows again what it showed before. A change of mode needs neither of the two.
void DoneVideo();

int ScreenWidth();
int ScreenHeight();
// All cells row by row, and one row. The terminal shows what is written here. Valid until the size changes.
std::span<Cell> ScreenBuffer();
std::span<Cell> ScreenRow(int y);

// The size that a mode stands for; nothing for an unknown mode.
std::optional<ScreenSize> ModeSize(ScreenMode mode);
// The mode itself when it is supported, else Color80.
ScreenMode ValidateMode(ScreenMode mode);
ScreenMode GetScreenMode();
// Asks the terminal for the mode's size and then does InitScreenVars: the terminal's real size wins. The current mode
// asks for nothing, and Color80, which has no size of its own, asks for `size` when it is given one.
void SetVideoMode(ScreenMode mode, std::optional<ScreenSize> size = std::nullopt);

// Whether the terminal's size is no longer the screen's. The answer to that is SetVideoMode(GetScreenMode()).
bool TerminalResized();
// Gives the screen the terminal's size and the mode that has it, blank and without a cursor.
void InitScreenVars();

void SetBlinking(bool on);
void SetCursorPos(int x, int y);
void SetCursorShape(CursorShape shape);
host::Cursor GetCursor();

void ClearRowTail(int x, int y);
void ClearScreen();
// Covers the screen with the start-up screen, cut or filled out with blanks, and its cursor.
void ShowStartupScreen();

}  // namespace core
