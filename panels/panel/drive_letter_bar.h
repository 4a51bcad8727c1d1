#pragma once

#include <cstdint>
#include <string>

#include "panels/window/collapsible_view.h"

namespace panels {

class TFilePanel;

// The line below a panel that lists the drives: a click goes to a drive, a double click to its root, and the
// brackets hide or show a half of the window. Files dropped on a letter are copied there.
class TDriveLetterBar : public TCollapsibleView {
public:
    static constexpr std::uint16_t kObjType = 14354;

    TDriveLetterBar(const core::TRect& bounds, TFilePanel* filePanel);
    explicit TDriveLetterBar(core::TStream& stream);
    void Store(core::TStream& stream) const override;

    void Draw() override;
    tui::Palette GetPalette() const override;
    void HandleEvent(tui::TEvent& event) override;

    // The letters of the drives that exist, and "*" for TEMP:.
    void BuildLetters();
    const std::string& Shown() const { return shown_; }

    TFilePanel* panel = nullptr;

private:
    // Gives false when it had to change its size, which draws it again.
    bool Compose();
    char MarkedLetter() const;
    // The character under a point of the screen; a blank stands for the one at its left.
    char CharAt(core::TPoint where) const;
    void ClickOn(char ch, bool doubleClick);
    void DropOn(char ch, const tui::TEvent& event);

    std::string letters_;
    std::string shown_;
    int firstShown_ = 0;
};

}  // namespace panels
