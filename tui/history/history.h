#pragma once

#include <memory>
#include <string_view>

#include "tui/history/history_list.h"
#include "tui/views/view.h"

namespace tui {

class THistoryWindow;
class TInputLine;

// The button of three cells to the right of an input line. It records what the line holds, and a click on it, or Down
// in the line, offers the earlier entries. It leaves a line with hidden text alone.
class THistory : public TView {
public:
    THistory(const core::TRect& bounds, TInputLine* inputLine, HistoryId id);
    explicit THistory(core::TStream& stream);

    void Store(core::TStream& stream) const override;

    virtual void RecordHistory(std::string_view text);
    virtual std::unique_ptr<THistoryWindow> InitHistoryWindow(const core::TRect& bounds);

    void Draw() override;
    Palette GetPalette() const override;
    void HandleEvent(TEvent& event) override;

    TInputLine* link = nullptr;
    HistoryId historyId = 0;

private:
    core::TRect WindowBounds() const;
    void Choose();
};

}  // namespace tui
