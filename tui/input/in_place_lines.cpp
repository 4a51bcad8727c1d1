/*
 * Implements input lines that run their own modal loop on top of another view. The base
 * HandleEvent notes a leaving key in `endKey`, which stops the loop in Execute and decides its
 * result. The derived lines adjust the text or the event before passing it to that base: one for
 * numbers, one for long names in a column, and one for 8.3 names with a fixed dot. Those for names
 * also correct the scroll or cursor afterwards.
 */
#include "tui/input/in_place_lines.h"

#include <algorithm>

#include "core/text/numbers.h"
#include "core/text/strings.h"
#include "resources/tui/commands.h"
#include "tui/views/dialog_data.h"

using namespace core;

namespace tui {
namespace {

constexpr std::uint8_t kFieldPalette[] = {9, 9, 10, 8};
constexpr std::uint8_t kFramedPalette[] = {16, 16, 16, 13};

constexpr int kNameLength = 8;
constexpr int kExtStart = kNameLength + 1;
constexpr int kExtLength = 3;

int DigitCount(std::int64_t number) { return static_cast<int>(IntToStr(std::max<std::int64_t>(number, 0)).size()); }

}  // namespace

CommandId TInPlaceInputLine::Execute() {
    endKey = Key::None;
    while (endKey == Key::None) {
        TEvent event;
        GetEvent(event);
        HandleEvent(event);
    }
    if (endKey == Key::Enter) return Cmd::Ok;
    // An arrow's key code becomes the result, so the caller can tell which way the user left.
    return endKey == Key::Esc ? Cmd::Cancel : static_cast<CommandId>(endKey);
}

Palette TInPlaceInputLine::GetPalette() const { return margin == 0 ? kFieldPalette : kFramedPalette; }

bool TInPlaceInputLine::LeavesSideways(Key key) const {
    return (key == Key::Left && line.curPos == 0) || (key == Key::Right && line.curPos == line.Length());
}

void TInPlaceInputLine::HandleEvent(TEvent& event) {
    if (event.IsCommand(Cmd::Cancel)) event = TEvent::OfKey(Key::Esc);
    // The key is noted before the base class runs, since that may clear the event. It is still
    // passed on, and the loop ends after it has been handled.
    const Key key = event.what == EventKind::KeyDown ? event.keyCode : Key::None;
    if (key == Key::Enter || key == Key::Esc || key == Key::Up || key == Key::Down || LeavesSideways(key)) endKey = key;
    TInputLine::HandleEvent(event);
}

TLongInputLine::TLongInputLine(const TRect& bounds, std::int64_t lowest, std::int64_t highest)
    : TInPlaceInputLine(bounds, DigitCount(highest)), min_(lowest), max_(highest) {
    // The filter judges characters alone; the limits apply when the value is read or set. A minus
    // sign can be typed only if the lowest value is negative.
    SetValidator(std::make_unique<TFilterValidator>(CharSet("0123456789").With(lowest < 0 ? "-" : "")));
}

std::int64_t TLongInputLine::GetValue() const { return Limited(ParseInt(line.data).value_or(max_)); }

void TLongInputLine::SetValue(std::int64_t value) {
    const std::string text = IntToStr(Limited(value));
    // The starting width comes from the highest number. With limits of -1000 and 5 it is 1, so
    // showing -1000 has to widen it to 5.
    maxLen = std::max(maxLen, static_cast<int>(text.size()));
    SetText(text);
}

void TLongInputLine::GetData(DialogData& data) const { data.AddNumber(GetValue()); }

void TLongInputLine::SetData(DialogData& data) { SetValue(data.TakeNumber()); }

void TLongInputLine::HandleEvent(TEvent& event) {
    line.Deselect();
    const bool digit = event.what == EventKind::KeyDown && IsDigit(event.CharCode());
    // In a full line a digit typed before the end pushes out the last one: "123" with the cursor
    // after the 1 becomes "12", and a 9 then makes it "192".
    if (digit && !Overwriting() && line.Length() == maxLen && line.curPos < maxLen) line.data.pop_back();
    TInPlaceInputLine::HandleEvent(event);
}

void TLongNameEditLine::Draw() {
    DrawWith({.text = GetState(State::Focused) ? focusedAttr : normalAttr,
              .selection = selectAttr,
              .left = leftAttr,
              .right = rightAttr,
              .leftChar = leftChar,
              .rightChar = rightChar});
}

void TLongNameEditLine::HandleEvent(TEvent& event) {
    if (event.what != EventKind::KeyDown) return TInPlaceInputLine::HandleEvent(event);
    // A sideways arrow at either end is used up here, so it never reaches `endKey` and the edit
    // goes on.
    if (LeavesSideways(event.keyCode)) return ClearEvent(event);
    TInPlaceInputLine::HandleEvent(event);

    // The last cell is the column's border, so the cursor stays off it.
    const int leastScroll = margin + line.curPos - size.x + 2;
    // With a margin of 1, the cursor at 20 and 20 columns, the least scroll is 3. That puts the
    // cursor in cell 18, one before the border.
    if (line.firstPos < leastScroll) {
        line.firstPos = leastScroll;
        DrawView();
    }
}

void TShortNameEditLine::HandleEvent(TEvent& event) {
    if (event.what != EventKind::KeyDown) return TInPlaceInputLine::HandleEvent(event);

    // Deleting the dot would run the extension into the name, so Backspace right after it merely
    // steps left.
    if (event.IsKey(Key::Backspace) && line.curPos == kExtStart) event.keyCode = Key::Left;
    // Worked out before the base class handles the event, which may clear it.
    const bool leftwards = event.IsKey(Key::Left) || event.IsKey(Key::Backspace) || event.IsKey(Key::CtrlLeft);
    const bool dot = event.CharCode() == '.';
    if (dot) {
        ClearEvent(event);
    } else {
        MakeRoomToType(event.CharCode());
        TInPlaceInputLine::HandleEvent(event);
    }

    AlignDot();
    // Position 8 is the dot itself, where the cursor must not rest: moving left it goes on to 7,
    // and otherwise to 9. A typed dot is not inserted but jumps to the extension from anywhere.
    if (dot || line.curPos == kNameLength) SetCurPos(leftwards ? kNameLength - 1 : kExtStart);
    DrawView();
}

// In a full line a typed character pushes out the last one of the name or of the extension.
void TShortNameEditLine::MakeRoomToType(char c) {
    // Typing X after "RE" in "README12.TXT" removes the 2, and the insertion then gives
    // "REXADME1.TXT", with the extension untouched.
    const int last = line.curPos < kNameLength ? kNameLength - 1 : maxLen - 1;
    const bool full = line.Length() == maxLen && !line.HasSelection() && !Overwriting();
    if (!full || line.curPos > last || !CharSet::Printable().Without("\x7F\xFF").Has(c)) return;
    // A character the validator rejects will not be inserted, so it must not cost the line one
    // either.
    if (!validator || validator->IsValid({&c, 1})) line.data.erase(last, 1);
}

// The first dot divides the name. Without one, a text longer than a name holds the 12-column field of a panel,
// whose ninth column separates the parts.
void TShortNameEditLine::AlignDot() {
    std::size_t dot = line.data.find('.');
    if (dot == std::string::npos && line.data.size() > kNameLength) dot = kNameLength;
    const std::string name = line.data.substr(0, std::min<std::size_t>(dot, kNameLength));
    // The part after the dot is cut to 3 characters: "AB.C" becomes "AB      .C", and the panel
    // field "README   TXT" becomes "README  .TXT". With no dot in a short text the extension is
    // empty.
    const std::string ext = line.data.substr(dot == std::string::npos ? name.size() : dot + 1, kExtLength);
    line.data = PadRight(name, kNameLength) + '.' + ext;
    // The rebuilt text may be shorter than before, so the line's positions are brought back within
    // it.
    line.Clamp();
}

}  // namespace tui
