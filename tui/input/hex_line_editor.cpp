/*
 * Edits an input line's bytes as hexadecimal digits. The text stays in the linked line; this view
 * keeps only a byte position, a first visible byte and which digit of the pair is next. FollowLink
 * brings these into line with the text before drawing and around each key, and a handled key
 * writes position and scroll back to the line. Changes go through the line's TypeText, which may
 * refuse them.
 */
#include "tui/input/hex_line_editor.h"

#include <algorithm>

#include "core/streams/stream.h"
#include "core/text/numbers.h"
#include "resources/tui/commands.h"
#include "tui/input/input_line.h"

using namespace core;

namespace tui {
namespace {

constexpr int kMaxBytesShown = 16;
constexpr int kCellsPerByte = 3;

// Of the linked line's palette.
enum Color { kText = 1, kEnds = 4 };

}  // namespace

THexLineEditor::THexLineEditor(const TRect& bounds, TInputLine* inputLine) : TView(bounds), link(inputLine) {
    options.Set(Option::Selectable);
    state.Set(State::CursorVisible);
    eventMask.Set(EventKind::Broadcast);
}

THexLineEditor::THexLineEditor(TStream& stream) : TView(stream) { GetPeerViewPtr(stream, link); }

void THexLineEditor::Store(TStream& stream) const {
    TView::Store(stream);
    PutPeerViewPtr(stream, link);
}

// Each byte takes two digits and a blank after a one-cell margin: 25 columns show 8 bytes, and 49
// or more show 16.
int THexLineEditor::BytesShown() const { return std::clamp((size.x - 1) / kCellsPerByte, 1, kMaxBytesShown); }

void THexLineEditor::FollowLink() {
    // While the input line itself is selected its cursor leads; otherwise this view's own position
    // stands.
    if (link->GetState(State::Selected)) {
        hexPos_ = link->line.curPos;
        secondNibble_ = false;
    }
    const int length = link->line.Length();
    hexPos_ = std::min(hexPos_, length);
    // Behind the last byte there is no pair to be halfway through.
    if (hexPos_ == length) secondNibble_ = false;
    // Scrolls just far enough to show the position. With 8 bytes shown, position 10 and a first
    // byte of 0, the lower bound is 3, so bytes 3 to 10 appear. An empty text gives 0.
    hexFirst_ = std::clamp(std::min(hexFirst_, length - 1), std::max(hexPos_ - BytesShown() + 1, 0), hexPos_);
}

void THexLineEditor::Draw() {
    if (!link) return TView::Draw();
    FollowLink();

    const Attr color = link->GetColor(kText);
    TDrawBuffer row(color);
    int x = 1;
    for (const char byte : link->GetText().substr(hexFirst_, BytesShown())) {
        x = row.MoveStr(x, HexByte(static_cast<std::uint8_t>(byte)), color) + 1;
    }
    for (const int end : {0, size.x - 1}) row.MoveChar(end, ' ', link->GetColor(kEnds));
    WriteLine(0, row);
    SetCursor(1 + kCellsPerByte * (hexPos_ - hexFirst_) + (secondNibble_ ? 1 : 0), 0);
}

void THexLineEditor::HandleEvent(TEvent& event) {
    TView::HandleEvent(event);
    if (!link) return;
    if (event.IsBroadcast(Cmd::InputLineChanged) && event.info.View() == link) DrawView();
    if (event.what != EventKind::KeyDown || !GetState(State::Selected)) return;

    FollowLink();
    // A declined key stays uncleared, so other views can still act on it, possibly under the code
    // HandleKey has given it.
    if (!HandleKey(event)) return;
    FollowLink();
    link->line.firstPos = hexFirst_;
    link->SetCurPos(hexPos_);
    ClearEvent(event);
}

bool THexLineEditor::HandleKey(TEvent& event) {
    switch (event.keyCode) {
        case Key::Up: event.keyCode = Key::ShiftTab; return false;
        case Key::Esc:
        case Key::Tab:
        case Key::Enter: return false;
        case Key::Left: MoveLeft(); return true;
        case Key::Right: MoveRight(); return true;
        // Between the two digits of a byte Backspace erases that byte, and otherwise the one
        // before it.
        case Key::Backspace: EraseByte(secondNibble_ ? hexPos_ : hexPos_ - 1); return true;
        case Key::Del: EraseByte(hexPos_); return true;
        default:
            if (const auto digit = HexDigitValue(event.CharCode())) TypeDigit(*digit);
            // Characters that are no hexadecimal digit are swallowed without effect.
            return event.CharCode() != 0;
    }
}

void THexLineEditor::MoveLeft() {
    if (hexPos_ == 0 && !secondNibble_) return;
    // The cursor moves by digits: from the first digit of byte 5 it goes to the second digit of
    // byte 4.
    if (!secondNibble_) --hexPos_;
    secondNibble_ = !secondNibble_;
}

void THexLineEditor::MoveRight() {
    if (hexPos_ == link->line.Length()) return;
    if (secondNibble_) ++hexPos_;
    secondNibble_ = !secondNibble_;
}

void THexLineEditor::EraseByte(int position) {
    if (position < 0 || position >= link->line.Length()) return;
    std::string bytes = link->GetText();
    bytes.erase(position, 1);
    // Works on a copy, so a refused change leaves both the text and the position as they were.
    if (!link->TypeText(std::move(bytes))) return;
    hexPos_ = position;
    secondNibble_ = false;
}

// The line's validator judges each byte as if it had been typed there.
void THexLineEditor::TypeDigit(int digit) {
    std::string bytes = link->GetText();
    if (hexPos_ >= link->maxLen) return;
    // At the end a zero byte is added for the digit to go into: typing 4 and then 1 gives 0x40 and
    // then 0x41. In an existing 0x41, a 7 typed on the first digit gives 0x71.
    if (hexPos_ == std::ssize(bytes)) bytes.push_back('\0');
    char& byte = bytes[hexPos_];
    byte = static_cast<char>(secondNibble_ ? (byte & 0xF0) | digit : (byte & 0x0F) | digit << 4);
    if (link->TypeText(std::move(bytes))) MoveRight();
}

}  // namespace tui
