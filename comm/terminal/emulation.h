#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "app/settings/terminal_settings.h"
#include "core/objects/geometry.h"

namespace comm {

// One cell of the terminal's screen: the character in the low byte, the PC text attribute in the high byte.
using TermCell = std::uint16_t;
inline constexpr TermCell kBlankTermCell = 0x0700;

// What the emulation hands to the window and the port. It knows no view.
class EmulationSink {
public:
    virtual ~EmulationSink() = default;
    virtual void SendAnswer(std::string_view answer) = 0;
    virtual void Bell() = 0;
    virtual void AddScrollbackLine(std::span<const TermCell> row) = 0;
    virtual void CaptureByte(std::uint8_t byte) = 0;
};

// The terminal's screen of cells and the five emulations that write into it: TTY, AVATAR, ANSI, VT52 and VT100.
class TTerminalScreen {
public:
    static constexpr int kMaxParams = 128;
    static constexpr std::size_t kMaxEscape = 255;

    TTerminalScreen(int width, int height, EmulationSink& sink);

    void EmulateChar(std::uint8_t ch);
    void ResizeScreen(int width, int height);
    // Every row goes to the scroll-back and the cursor goes home.
    void ClearScreen();
    // Forgets a half-collected sequence.
    void ResetParser();
    void SetDefaultTabStops();

    int Width() const { return width_; }
    int Height() const { return height_; }
    TermCell At(int x, int y) const { return cells_[Index(x, y)]; }
    std::span<const TermCell> Row(int y) const {
        return {cells_.data() + Index(0, y), static_cast<std::size_t>(width_)};
    }
    std::span<TermCell> Cells() { return cells_; }
    core::TPoint cursor{};
    core::TPoint savedCursor{};
    std::uint8_t attr = 7;
    int scrollTop = 0;
    int scrollBottom = 0;
    app::Emulation emulation = app::Emulation::Avatar;
    host::Flags<app::TermFlag> flags;
    bool captureRaw = false;
    // Set by "ESC [ ? 1 h": the cursor keys send "ESC O" and a letter, as full-screen programs ask.
    bool applicationCursorKeys = false;
    // Whether anything changed since the window last looked.
    bool changed = true;

    const std::vector<bool>& TabStops() const { return tabStops_; }

private:
    std::size_t Index(int x, int y) const { return static_cast<std::size_t>(y) * width_ + x; }
    TermCell Blank() const { return static_cast<TermCell>(attr << 8); }
    bool InsertMode() const { return flags.Has(app::TermFlag::InsertMode); }
    int CountLimit() const { return std::max(width_, height_); }

    void PutTtyChar(std::uint8_t ch);
    void PutCell(std::uint8_t ch, bool advance);
    void GotoXY(int x, int y);
    void MoveCursorBy(int n, int dx, int dy);
    void ScrollRegionUp(int n);
    void EraseInRow(int offset, int count);
    void EraseRows(int rowOffset, int count);
    int LastRowMovedFrom(int row) const;
    void InsertRows(int n);
    void DeleteRows(int n);
    void MoveRowsDown(int top, int last, int n);
    void ReverseIndex();
    void EraseChars(int n);
    void ScrollDownOneRow();
    void Tab();
    void SendAnswer(std::string_view answer) { sink_.SendAnswer(answer); }
    void AnswerCursorPosition();

    void ParseAnsi(std::uint8_t ch);
    void RunFinal(std::uint8_t final);
    void SetModes(bool on);
    void SetAttributes();
    void SetScrollRegion(int number);
    void HandleVt100Escape(std::uint8_t ch);
    void HandleVt52Escape(std::uint8_t ch);
    void HandleAvatar(std::uint8_t ch);
    void AddParam(int value);
    void RepeatWithoutInsert(std::string_view pattern, int count, bool throughEmulation);

    int width_;
    int height_;
    std::vector<TermCell> cells_;
    std::vector<bool> tabStops_;
    EmulationSink& sink_;

    std::string escape_;
    std::string avatar_;
    std::array<std::int16_t, kMaxParams> params_{};
    int paramCount_ = 0;
    std::uint8_t sgrAttr_ = 7;
    bool sgrReverse_ = false;
    bool sgrBold_ = false;
    bool repeating_ = false;
    // Where a VT100 holds its cursor after writing the last column: the row wraps only when the next character
    // comes there, so that a program may fill a row and go on with CR LF. Any move, erase or deletion takes it back.
    std::optional<core::TPoint> wrapPending_;
};

}  // namespace comm
