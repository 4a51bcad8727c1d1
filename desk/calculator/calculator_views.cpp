/*
 * The input line evaluates its text and broadcasts the outcome through its owner; the result view
 * keeps a copy and draws it once per mode, or draws the error. The broadcast carries a pointer to
 * a local Evaluation, so a receiver must copy it before the call returns. A change of the text
 * leads to a new broadcast, and the evaluate command also puts the value in place of the text. To
 * copy a value, the result view asks the input line which mode is chosen.
 */
#include "desk/calculator/calculator_views.h"

#include "core/text/strings.h"
#include "desk/calculator/evaluator.h"
#include "resources/desk/calculator.h"
#include "resources/tui/commands.h"
#include "tui/program/program.h"
#include "tui/resources/strings.h"

namespace desk {

using namespace core;
using namespace tui;

namespace {

constexpr std::uint8_t kResultPalette[] = {16};

}  // namespace

TCalcInputLine::TCalcInputLine(const TRect& bounds, TRadioButtons* modeButtons)
    : TInputLine(bounds, kMaxLength), modeButtons_(modeButtons) {
    options.Set({Option::Framed, Option::PostProcess});
    eventMask.Set(EventKind::Broadcast);
}

TCalcInputLine::TCalcInputLine(TStream& stream) : TInputLine(stream) { GetPeerViewPtr(stream, modeButtons_); }

void TCalcInputLine::Store(TStream& stream) const {
    TInputLine::Store(stream);
    PutPeerViewPtr(stream, modeButtons_);
}

void TCalcInputLine::Awaken() { Evaluate(); }

CalcMode TCalcInputLine::Mode() const {
    return modeButtons_ ? static_cast<CalcMode>(modeButtons_->value) : CalcMode::Dec;
}

void TCalcInputLine::HandleEvent(TEvent& event) {
    if (event.IsKey(Key::Up)) return ClearEvent(event);
    if (event.IsBroadcast(Cmd::InputLineChanged)) Evaluate();
    TInputLine::HandleEvent(event);

    if (event.IsKey(Key::Esc)) {
        HistoryAdd(kCalcHistory, GetText());
        PutCommand(Cmd::Close);
        ClearEvent(event);
    } else if (event.IsCommand(Cmd::CalcEvaluate)) {
        ClearEvent(event);
        ReplaceByValue();
        if (owner->GetState(State::Modal)) EndModal(Cmd::Ok);
    }
}

Evaluation TCalcInputLine::Evaluate() {
    Evaluation result = EvaluateExpression(GetText());
    Broadcast(owner, result.Ok() ? Cmd::CalcShowValue : Cmd::CalcShowError, &result);
    return result;
}

void TCalcInputLine::ReplaceByValue() {
    Select();
    const Evaluation result = Evaluate();
    // An error with a place gets the cursor and leaves the text alone. One without a place, such
    // as an unclosed bracket, goes on to the end, where the whole text is selected.
    if (result.errorPos > 0) return SetCurPos(IndexOfError(result.errorPos));

    const auto literal = CalcLiteral(Mode(), result.value);
    // An empty text evaluates to 0 but is not replaced by it, and a value too large for the mode
    // has no literal.
    if (result.Ok() && literal && !GetText().empty()) {
        HistoryAdd(kCalcHistory, *literal);
        SetText(*literal);
        // The new text may be rounder than the value, or have an exponent that cannot be read back.
        Broadcast(owner, Cmd::CalcShowValue, &result);
    }
    SetCurPos(line.Length());
    line.Select(0, line.Length());
    DrawView();
}

// The evaluator does not count blanks.
int TCalcInputLine::IndexOfError(int errorPos) const {
    // Blanks are passed without lowering errorPos. With "2 +  )" and errorPos 3, the 2 and the +
    // bring it down to 1, the bracket to 0, and the index is 5.
    int index = 0;
    while (index < line.Length() && (IsBlank(line.data[index]) || --errorPos > 0)) ++index;
    return index;
}

TCalcResultView::TCalcResultView(const TRect& bounds) : TView(bounds) {
    options.Set(Option::Framed);
    eventMask = EventKind::Broadcast;
}

Palette TCalcResultView::GetPalette() const { return kResultPalette; }

void TCalcResultView::Draw() {
    const Attr color = GetColor(1);
    // The row number serves as the CalcMode, so the view must not be taller than the five modes.
    for (int row = 0; row < size.y; ++row) {
        TDrawBuffer cells(color);
        if (shown_.Ok()) {
            const auto text =
                FormatCalcValue(static_cast<CalcMode>(row), shown_.value).value_or(GetString(Text::ValueTooLarge));
            // One column stays free at the right: in a width of 38, five characters begin at
            // column 32.
            cells.MoveStr(size.x - static_cast<int>(text.size()) - 1, text, color);
        } else if (row == size.y / 2) {
            cells.MoveStr(0, CenterStr(CalcErrorText(shown_), size.x), color);
        }
        WriteLine(row, cells);
    }
}

void TCalcResultView::HandleEvent(TEvent& event) {
    switch (event.command) {
        case Cmd::CalcShowValue:
        case Cmd::CalcShowError:
            if (const auto* result = event.info.Get<const Evaluation>()) shown_ = *result;
            return DrawView();
        // The view asks for broadcasts only, so the Close and Copy buttons must broadcast their
        // commands to reach it.
        case Cmd::Cancel: PutCommand(Cmd::Close); return ClearEvent(event);
        case Cmd::CalcCopy: CopyValue(); return ClearEvent(event);
        default: break;
    }
}

void TCalcResultView::CopyValue() const {
    const auto* input = owner->Find<TCalcInputLine>();
    const auto text = input && shown_.Ok() ? FormatCalcValue(input->Mode(), shown_.value) : std::nullopt;
    if (text) SendCommand(Application(), Cmd::SetClipboardLine, *text);
}

}  // namespace desk
