#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "tui/lists/scroller.h"

namespace desk {

// The text of a memo, a line of the screen for each of its lines.
class TMemoText : public tui::TScroller {
public:
    TMemoText(const core::TRect& bounds, tui::TScrollBar* horizontalBar, tui::TScrollBar* verticalBar,
              std::string_view text);

    void Draw() override;

private:
    std::vector<std::string> lines_;
};

// Shows a memo in a dialog until the user closes it.
void RunMemoDialog(std::string_view text);

}  // namespace desk
