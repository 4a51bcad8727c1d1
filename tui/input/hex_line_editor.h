#pragma once

#include "tui/views/view.h"

namespace tui {

class TInputLine;

// Shows and edits the text of an input line as pairs of hexadecimal digits.
class THexLineEditor : public TView {
public:
    THexLineEditor(const core::TRect& bounds, TInputLine* inputLine);
    explicit THexLineEditor(core::TStream& stream);

    void Store(core::TStream& stream) const override;

    void Draw() override;
    void HandleEvent(TEvent& event) override;

    TInputLine* link = nullptr;

private:
    int BytesShown() const;
    void FollowLink();
    bool HandleKey(TEvent& event);
    void MoveLeft();
    void MoveRight();
    void EraseByte(int position);
    void TypeDigit(int digit);

    int hexFirst_ = 0;
    int hexPos_ = 0;
    bool secondNibble_ = false;
};

}  // namespace tui
