#include "tui/input/input_line.h"

#include <algorithm>

#include "core/streams/stream.h"
#include "core/text/numbers.h"
#include "resources/tui/commands.h"
#include "tui/dialogs/control.h"
#include "tui/settings.h"
#include "tui/views/dialog_data.h"
#include "tui/views/glyphs.h"
#include "tui/views/group.h"

// The line's text, looks and mouse. Its keys are in input_line_keys.cpp.

using namespace core;

namespace tui {
namespace {

enum Color { kPassive = 1, kFocused, kSelection, kArrows };
constexpr std::uint8_t kPalette[] = {19, 19, 20, 21};

bool BlockCursorInserts() { return UiSettings().Has(InterfaceOption::BlockInsertCursor); }

}  // namespace

TInputLine::TInputLine(const TRect& bounds, int maxLength) : TView(bounds), maxLen(std::max(maxLength, 0)) {
    state.Set(State::CursorVisible);
    state.Set(State::BlockCursor, BlockCursorInserts());
    options.Set({Option::Versioned, Option::FirstClick});
    options.Set(Option::Selectable, !bounds.Empty());
}

TInputLine::TInputLine(TStream& stream) : TView(stream) {
    for (int* field : {&maxLen, &line.curPos, &line.firstPos, &line.selStart, &line.selEnd}) {
        *field = stream.Read<std::int16_t>();
    }
    if (maxLen < 0) stream.Reject();
    line.data = stream.ReadStr().substr(0, maxLen);
    line.Clamp();
    if (UpgradeLoadedView(*this)) validator = stream.Get<TValidator>();
    state.Set(State::BlockCursor, BlockCursorInserts());
}

void TInputLine::Store(TStream& stream) const {
    TView::Store(stream);
    for (const int field : {maxLen, line.curPos, line.firstPos, line.selStart, line.selEnd}) {
        stream.WriteChecked<std::int16_t>(field);
    }
    stream.WriteStr(Hidden() ? "" : line.data);
    stream.Put(validator.get());
}

void TInputLine::SetText(std::string_view text) {
    line = {.data = std::string(text.substr(0, maxLen))};
    line.selEnd = line.Length();
    Changed();
}

void TInputLine::SelectAll(bool enable) {
    line.curPos = line.firstPos = 0;
    line.Select(0, enable ? line.Length() : 0);
    DrawView();
}

void TInputLine::SetCurPos(int position) {
    line.curPos = std::clamp(position, 0, line.Length());
    line.Deselect();
    Changed();
}

void TInputLine::InsertText(std::string_view text) {
    const LineText saved = line;
    line.InsertSelected(text);
    CheckValid(saved, true);
    Changed();
}

void TInputLine::InsertChar(char c) {
    const LineText saved = line;
    if (Overwriting()) {
        line.Erase(line.curPos, line.curPos + 1);
    } else {
        line.DeleteSelect();
    }
    if (line.Length() < maxLen) line.data.insert(line.curPos++, 1, c);
    line.Deselect();
    CheckValid(saved, false);
    Changed();
}

bool TInputLine::TypeText(std::string text) {
    const LineText saved = line;
    line.data = std::move(text);
    line.Clamp();
    return CheckValid(saved, true);
}

void TInputLine::DeleteSelect() {
    line.DeleteSelect();
    Changed();
}

// Settles an edit: cuts the text to its limit, and goes back to the saved state if the validator refuses it.
bool TInputLine::CheckValid(const LineText& saved, bool suppressFill) {
    const bool atEnd = line.curPos == line.Length();
    if (validator && !validator->IsValidInput(line.data, suppressFill)) {
        line = saved;
        return false;
    }
    if (line.Length() > maxLen) line.data.resize(maxLen);
    if (atEnd) line.curPos = line.Length();
    line.Clamp();
    return true;
}

void TInputLine::Changed() {
    line.firstPos = std::min(std::max(line.firstPos, line.curPos - size.x + 2 * margin), line.curPos);
    Broadcast(owner, Cmd::InputLineChanged, this);
    DrawView();
}

bool TInputLine::Overwriting() const { return GetState(State::BlockCursor) != BlockCursorInserts(); }

void TInputLine::GetData(DialogData& data) const {
    if (validator && validator->TransfersNumber()) return data.AddNumber(StrToInt(line.data));
    data.AddText(line.data);
}

void TInputLine::SetData(DialogData& data) {
    SetText(validator && validator->TransfersNumber() ? IntToStr(data.TakeNumber()) : data.TakeText());
}

void TInputLine::SetState(State bit, bool enable) {
    TView::SetState(bit, enable);
    if (bit == State::Selected || (bit == State::Active && GetState(State::Selected))) SelectAll(enable);
    if (bit == State::Focused) DrawView();
}

bool TInputLine::Valid(CommandId command) {
    if (!validator || command == Cmd::Cancel) return TView::Valid(command);
    if (command == Cmd::Valid) return validator->status == 0;
    if (validator->Valid(line.data)) return true;
    Select();
    return false;
}

Palette TInputLine::GetPalette() const { return kPalette; }

void TInputLine::Draw() {
    DrawWith({.text = GetColor(GetState(State::Focused) ? kFocused : kPassive),
              .selection = GetColor(kSelection),
              .left = GetColor(kArrows),
              .right = GetColor(kArrows)});
}

void TInputLine::DrawWith(const Look& look) {
    line.Clamp();
    // A line without margins is a field of another view, whose text is edited rather than replaced.
    if (margin == 0) line.Deselect();

    const int room = std::max(size.x - 2 * margin, 0);
    const bool selected = GetState(State::Selected);
    std::string shown = line.data.substr(line.firstPos, room);
    if (Hidden()) std::ranges::fill(shown, glyph::kSquare);

    TDrawBuffer row(look.text);
    row.MoveStr(margin, shown, look.text);
    if (selected) {
        const int from = std::max(line.selStart - line.firstPos, 0);
        row.MoveAttr(margin + from, look.selection, std::min(line.selEnd - line.firstPos, room) - from);
    }
    if (margin > 0) {
        row.MoveChar(0, selected && CanScroll(-1) ? glyph::kLeft : look.leftChar, look.left);
        row.MoveChar(size.x - 1, CanScroll(1) ? glyph::kRight : look.rightChar, look.right);
    }
    WriteLine(0, 0, size.x, size.y, row);
    SetCursor(line.curPos - line.firstPos + margin, 0);
}

void TInputLine::HandleEvent(TEvent& event) {
    TView::HandleEvent(event);
    if (!GetState(State::Selected)) return;
    line.Clamp();
    switch (event.what) {
        case EventKind::MouseDown: return HandleMouse(event);
        case EventKind::KeyDown: return HandleKey(event);
        case EventKind::Command: return HandleCommand(event);
        default: return;
    }
}

bool TInputLine::CanScroll(int delta) const {
    return delta < 0 ? line.firstPos > 0 : delta > 0 && line.Length() - line.firstPos > size.x - 2 * margin;
}

int TInputLine::MouseDelta(TPoint where) const {
    const int x = MakeLocal(where).x;
    return x < margin ? -1 : x >= size.x - margin ? 1 : 0;
}

int TInputLine::MousePos(TPoint where) const {
    return std::min(std::max(MakeLocal(where).x - margin, 0) + line.firstPos, line.Length());
}

void TInputLine::HandleMouse(TEvent& event) {
    if (const int delta = MouseDelta(event.where); CanScroll(delta)) {
        do {
            if (CanScroll(delta)) line.firstPos += delta;
            DrawView();
        } while (WaitMouseEvent(event, EventKind::MouseAuto));
    } else if (event.doubleClick) {
        SelectAll(true);
    } else {
        DragSelection(event);
    }
    ClearEvent(event);
}

void TInputLine::DragSelection(TEvent& event) {
    const int anchor = MousePos(event.where);
    do {
        const int delta = MouseDelta(event.where);
        if (event.what == EventKind::MouseAuto && CanScroll(delta)) line.firstPos += delta;
        line.curPos = MousePos(event.where);
        line.Select(anchor, line.curPos);
        DrawView();
    } while (WaitMouseEvent(event, kMouseHeld));
}

}  // namespace tui
