/*
 * The calculator's window builds its controls in code and exists in two forms: a numbered one that
 * stays open on the desktop, and a modal one that hands its text back to a caller. At most one of
 * each is open through the functions here, which tell them apart by the modal state. The
 * constructors and ReloadTexts share BuildCalcControls, which also sets the two control pointers
 * that the other methods follow. Expression, SetExpression and Store therefore need the controls
 * to be in place.
 */
#include "desk/calculator/calculator_window.h"

#include <algorithm>
#include <array>

#include "core/objects/registry.h"
#include "core/streams/stream.h"
#include "desk/calculator/calculator_views.h"
#include "desk/calculator/evaluator.h"
#include "resources/desk/calculator.h"
#include "resources/tui/commands.h"
#include "resources/tui/message_box.h"
#include "tui/dialogs/button.h"
#include "tui/dialogs/label.h"
#include "tui/history/history.h"
#include "tui/program/program.h"
#include "tui/resources/dialogs.h"
#include "tui/resources/strings.h"
#include "tui/text/hot_text.h"
#include "tui/views/frame.h"

namespace desk {

using namespace core;
using namespace tui;

namespace {

constexpr TRect kWindowBounds{0, 0, 52, 15};
constexpr TRect kInputBounds{2, 3, 46, 4};
constexpr TRect kHistoryBounds{47, 3, 50, 4};
constexpr TRect kModeBounds{2, 6, 11, 11};
// The modes and the results both take rows 6 to 10, so that each radio button stands beside the
// value in its mode.
constexpr TRect kResultBounds{12, 6, 50, 11};
constexpr int kButtonRow = 12;

struct ButtonPlan {
    std::string caption;
    CommandId command;
    ButtonFlags flags;

    int Width() const { return CStrLen(caption) + 2; }
};

std::unique_ptr<TLabel> LabelAbove(TView* control, TextId text) {
    const std::string caption = GetString(text);
    const TPoint corner = control->origin - TPoint{0, 1};
    return std::make_unique<TLabel>(TRect(corner, corner + TPoint{CStrLen(caption) + 2, 1}), caption, control);
}

TCalculatorWindow* FindCalculator(bool modal) {
    return static_cast<TCalculatorWindow*>(Desktop()->FirstThat(
        [&](TView& view) { return dynamic_cast<TCalculatorWindow*>(&view) && view.GetState(State::Modal) == modal; }));
}

}  // namespace

TCalculatorWindow::TCalculatorWindow(Numbering numbering) : TDialog(kWindowBounds, {}, numbering) {
    options.Set(kCentered);
    helpCtx = Help::Calculator;
    BuildCalcControls();
}

TCalculatorWindow::TCalculatorWindow(TStream& stream) : TDialog(stream) {
    // The controls come first, because the text and the mode are put straight into them. The reads
    // follow the order of the writes in Store.
    BuildCalcControls();
    SetExpression(stream.ReadStr());
    // A stored number beyond the last mode is brought down to Exp, so 9 becomes 4.
    modeButtons_->SetValue(static_cast<std::uint32_t>(std::min(stream.Read<CalcMode>(), CalcMode::Exp)));
}

void TCalculatorWindow::Store(TStream& stream) const {
    // A plain dialog with the same bounds, title, number and help context is written in place of
    // this one, which keeps the controls out of the stream. The stream constructor reads it back
    // as its base.
    TDialog bare(GetBounds(), title);
    bare.number = number;
    bare.helpCtx = helpCtx;
    bare.Store(stream);
    stream.WriteStr(Expression());
    stream.Write(input_->Mode());
}

const std::string& TCalculatorWindow::Expression() const { return input_->GetText(); }

void TCalculatorWindow::SetExpression(std::string_view text) { input_->SetText(text); }

void TCalculatorWindow::HandleEvent(TEvent& event) {
    // Asked of the window, whichever of its controls has the focus.
    if (event.IsCommand(Cmd::GetWindowTitle)) return event.Answer(GetString(Text::CalculatorTitle));
    TDialog::HandleEvent(event);
}

void TCalculatorWindow::ReloadTexts() {
    ForEach([&](TView& view) {
        // The frame stays, since BuildCalcControls does not make another.
        if (&view != frame) view.Destroy();
    });
    BuildCalcControls();
}

void TCalculatorWindow::BuildCalcControls() {
    title = GetString(Text::CalculatorTitle);

    auto modes = std::make_unique<TRadioButtons>(kModeBounds,
                                                 std::vector<std::string>{"~D~EC", "~H~EX", "~B~IN", "~O~CT", "~E~XP"});
    // The input line takes the address of the radio buttons before their ownership moves into the
    // window; the move leaves the object where it is, so the pointer holds.
    input_ = Insert(std::make_unique<TCalcInputLine>(kInputBounds, modes.get()));
    modeButtons_ = Insert(std::move(modes));
    Insert(LabelAbove(input_, Text::CalcExpression));
    Insert(LabelAbove(modeButtons_, Text::CalcBase));
    Insert(std::make_unique<THistory>(kHistoryBounds, input_, kCalcHistory));
    Insert(std::make_unique<TCalcResultView>(kResultBounds));
    PlaceCalcButtons();
    // Selected last, so that the focus starts in the expression whatever the insertions did to it.
    input_->Select();
}

void TCalculatorWindow::PlaceCalcButtons() {
    const auto padded = [](TextId caption) { return ' ' + GetString(caption) + ' '; };
    const std::array buttons{
        ButtonPlan{padded(Text::CalcEvaluate), Cmd::CalcEvaluate, ButtonFlag::Default},
        ButtonPlan{padded(Text::CalcCopy), Cmd::CalcCopy, ButtonFlag::Broadcast},
        ButtonPlan{padded(Text::CloseButton), Cmd::Cancel, ButtonFlag::Broadcast},
        ButtonPlan{padded(Text::Help), Cmd::Help, {}},
    };

    // The width left over by the buttons is halved to centre the row, and the buttons stand side
    // by side without a gap. If they took 44 of the 52 columns, the first would begin at column 4.
    int spare = size.x;
    for (const ButtonPlan& button : buttons) spare -= button.Width();
    for (int x = spare / 2; const ButtonPlan& button : buttons) {
        const TRect bounds(x, kButtonRow, x + button.Width(), kButtonRow + 2);
        Insert(std::make_unique<TButton>(bounds, button.caption, button.command, button.flags));
        x = bounds.b.x;
    }
}

void OpenCalculator() {
    if (TCalculatorWindow* open = FindCalculator(false)) return open->Select();
    Application()->InsertWindow(std::make_unique<TCalculatorWindow>(Numbering::Numbered));
}

std::string RunCalculator(std::string_view expression) {
    if (FindCalculator(true)) return {};

    TCalculatorWindow window(Numbering::None);
    if (FindCalculator(false)) {
        // A modal calculator over an open one is set one cell right of and below the centre, so
        // that it does not cover the other exactly. On a desktop of 80 by 23 the spare room is 28
        // by 8 and the corner goes to 15, 5.
        const TPoint spare = Desktop()->size - window.size;
        window.options.Clear(kCentered);
        window.MoveTo(spare.x / 2 + 1, spare.y / 2 + 1);
    }
    // A text that is not a valid expression is not taken over, and the calculator then starts
    // empty.
    if (EvaluateExpression(expression).Ok()) window.SetExpression(expression);
    return detail::ExecOnDesktop(window) == Cmd::Ok ? window.Expression() : "";
}

void RegisterCalculator() {
    RegisterType<TCalculatorWindow>(9300);
    RegisterType<TCalcInputLine>(9301);
    RegisterType<TCalcResultView>(9302);
}

}  // namespace desk
