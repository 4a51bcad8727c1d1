#pragma once

#include "desk/calculator/calc_value.h"
#include "tui/dialogs/cluster.h"
#include "tui/history/history_list.h"
#include "tui/input/input_line.h"

namespace desk {

constexpr tui::HistoryId kCalcHistory = 136;

// The calculator's expression. It tells the result view the value after every change.
class TCalcInputLine : public tui::TInputLine {
public:
    static constexpr int kMaxLength = 250;

    TCalcInputLine(const core::TRect& bounds, tui::TRadioButtons* modeButtons);
    explicit TCalcInputLine(core::TStream& stream);
    void Store(core::TStream& stream) const override;

    void Awaken() override;
    void HandleEvent(tui::TEvent& event) override;

    CalcMode Mode() const;

private:
    Evaluation Evaluate();
    void ReplaceByValue();
    int IndexOfError(int errorPos) const;

    tui::TRadioButtons* modeButtons_ = nullptr;
};

// The value in each mode, row by row, or the reason why there is none.
class TCalcResultView : public tui::TView {
public:
    explicit TCalcResultView(const core::TRect& bounds);
    explicit TCalcResultView(core::TStream& stream) : TView(stream) {}

    void Draw() override;
    tui::Palette GetPalette() const override;
    void HandleEvent(tui::TEvent& event) override;

private:
    void CopyValue() const;

    Evaluation shown_;
};

}  // namespace desk
