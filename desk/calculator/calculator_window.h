#pragma once

#include <string>
#include <string_view>

#include "tui/dialogs/dialog.h"

namespace tui {
class TRadioButtons;
}

namespace desk {

class TCalcInputLine;

// The calculator. Only its expression and its mode are stored; the controls are built anew, in the language of the day.
class TCalculatorWindow : public tui::TDialog {
public:
    explicit TCalculatorWindow(tui::Numbering numbering);
    explicit TCalculatorWindow(core::TStream& stream);
    void Store(core::TStream& stream) const override;

    const std::string& Expression() const;
    void SetExpression(std::string_view text);

    void HandleEvent(tui::TEvent& event) override;
    void ReloadTexts() override;

private:
    void BuildCalcControls();
    void PlaceCalcButtons();

    TCalcInputLine* input_ = nullptr;
    tui::TRadioButtons* modeButtons_ = nullptr;
};

// Opens the desktop's one calculator, or brings it to the front.
void OpenCalculator();
// Lets the user work out the text of an input line. Empty when there is no result to take its place.
std::string RunCalculator(std::string_view expression);

void RegisterCalculator();

}  // namespace desk
