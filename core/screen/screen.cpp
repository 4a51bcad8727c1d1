#include "core/screen/screen.h"

#include <algorithm>
#include <array>

#include "core/screen/vga_palette.h"
#include "host/terminal/terminal.h"

namespace core {
namespace {

struct ModeEntry {
    ScreenMode mode;
    ScreenSize size;
};

// The program's own modes come first, so that a size is known by its own mode rather than the BIOS's.
constexpr auto kScreenModeTable = [] {
    constexpr int kFirstMode = 0x80, kModesPerWidth = 0x10;
    constexpr std::array kColumns{40, 80, 94};
    constexpr std::array kRows{12, 14, 25, 30, 34, 43, 50, 60};
    constexpr int kFirstWideMode = 0x109, kWideColumns = 132;
    constexpr std::array kWideRows{25, 43, 50, 60};
    std::array<ModeEntry, kColumns.size() * kRows.size() + kWideRows.size() + 3> table{};
    auto entry = table.begin();
    for (std::size_t group = 0; group < kColumns.size(); ++group) {
        for (std::size_t row = 0; row < kRows.size(); ++row) {
            *entry++ = {static_cast<ScreenMode>(kFirstMode + group * kModesPerWidth + row),
                        {kColumns[group], kRows[row]}};
        }
    }
    for (std::size_t row = 0; row < kWideRows.size(); ++row) {
        *entry++ = {static_cast<ScreenMode>(kFirstWideMode + row), {kWideColumns, kWideRows[row]}};
    }
    *entry++ = {ScreenMode::Color40, {40, 25}};
    *entry++ = {ScreenMode::Color80, {80, 25}};
    *entry++ = {ScreenMode::Mono, {80, 25}};
    return table;
}();

host::Video& Video() { return host::TheTerminal().video; }

// These two say how the screen is coloured, and hold at any size.
bool IsColorless(ScreenMode mode) { return mode == ScreenMode::Mono || mode == ScreenMode::BlackWhite80; }

ScreenMode ModeOfSize(ScreenSize size) {
    for (const ModeEntry& entry : kScreenModeTable) {
        if (entry.size == size) return entry.mode;
    }
    return ScreenMode::Color80;
}

}  // namespace

ScreenState& Screen() {
    static ScreenState state;
    return state;
}

bool InitVideo() {
    Screen().active = host::TheTerminal().Open();
    InitScreenVars();
    SetBlinking(Screen().blinking);
    return Screen().active;
}

void DoneVideo() {
    ScreenState& screen = Screen();
    const bool fades = screen.active && screen.fadeDelay != 0;
    if (fades && screen.fadedIn) FadeOut();
    host::TheTerminal().Close();
    screen.active = false;
    if (fades) RestorePalette(false);
}

int ScreenWidth() { return Video().size.width; }

int ScreenHeight() { return Video().size.height; }

std::span<Cell> ScreenBuffer() { return Video().cells; }

std::span<Cell> ScreenRow(int y) { return Video().Row(y); }

std::optional<ScreenSize> ModeSize(ScreenMode mode) {
    for (const ModeEntry& entry : kScreenModeTable) {
        if (entry.mode == mode) return entry.size;
    }
    return std::nullopt;
}

ScreenMode ValidateMode(ScreenMode mode) { return ModeSize(mode) ? mode : ScreenMode::Color80; }

ScreenMode GetScreenMode() { return Screen().mode; }

void SetVideoMode(ScreenMode mode, std::optional<ScreenSize> size) {
    if (!IsColorless(mode)) mode = ValidateMode(mode);
    // A mode with a size of its own asks for that size; the others keep the one that they are given.
    const bool sized = mode != ScreenMode::Color80 && !IsColorless(mode);
    if (sized) size = mode != Screen().mode ? ModeSize(mode) : std::nullopt;
    if (size && *size != Video().size) host::TheTerminal().RequestSize(*size);
    Screen().mode = mode;
    InitScreenVars();
}

bool TerminalResized() { return host::TheTerminal().Size() != Video().size; }

void InitScreenVars() {
    Video().Reset(host::TheTerminal().Size());
    Video().cursor = {};
    if (!IsColorless(Screen().mode)) Screen().mode = ModeOfSize(Video().size);
}

void SetBlinking(bool on) { Video().blinking = on; }

void SetCursorPos(int x, int y) {
    Video().cursor.x = x;
    Video().cursor.y = y;
}

void SetCursorShape(CursorShape shape) { Video().cursor.shape = shape; }

host::Cursor GetCursor() { return Video().cursor; }

void ClearRowTail(int x, int y) {
    if (y < 0 || y >= ScreenHeight()) return;
    const std::span<Cell> row = ScreenRow(y);
    std::fill(row.begin() + std::clamp(x, 0, ScreenWidth()), row.end(), Cell{});
}

void ClearScreen() {
    Video().Reset(Video().size);
    SetCursorPos(0, 0);
}

void ShowStartupScreen() {
    ClearScreen();
    const std::optional<ScreenImage>& saved = Screen().startupScreen;
    if (!saved) return;
    for (int y = 0; y < std::min(saved->size.height, ScreenHeight()); ++y) {
        std::copy_n(saved->Row(y).begin(), std::min(saved->size.width, ScreenWidth()), ScreenRow(y).begin());
    }
    SetCursorPos(std::min(saved->cursor.x, ScreenWidth() - 1), std::min(saved->cursor.y, ScreenHeight() - 1));
    SetCursorShape(saved->cursor.shape);
}

}  // namespace core
