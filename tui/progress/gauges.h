#pragma once

#include <cstdint>

#include "tui/views/view.h"

namespace tui {

// Shows how much of a total is done, as a percentage. The broadcasts `Cmd::SetGauge`, `Cmd::ResetGauge` and
// `Cmd::AddToGauge` do what the three functions do, to every gauge of a dialog.
class TPercentGauge : public TView {
public:
    TPercentGauge(const core::TRect& bounds, std::int64_t whole);

    void SetValue(std::int64_t value);
    // Starts again from 0.
    void SetTotal(std::int64_t whole);
    void AddValue(std::int64_t delta) { SetValue(current + delta); }

    void Draw() override;
    void HandleEvent(TEvent& event) override;

    std::int64_t total;
    std::int64_t current = 0;

protected:
    int Percentage() const;
};

// The same as a bar.
class TBarGauge : public TPercentGauge {
public:
    using TPercentGauge::TPercentGauge;

    void Draw() override;
};

}  // namespace tui
