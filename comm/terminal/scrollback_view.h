#pragma once

#include <memory>
#include <string>

#include "comm/terminal/emulation.h"
#include "tui/lists/scroller.h"
#include "tui/views/window.h"

namespace comm {

// The rows that left the terminal's screen, followed by the screen itself, to search, mark and save.
class TScrollBackView : public tui::TScroller {
public:
    TScrollBackView(const core::TRect& bounds, tui::TScrollBar* hScrollBar, tui::TScrollBar* vScrollBar);
    explicit TScrollBackView(core::TStream& stream);
    ~TScrollBackView() override;
    void Store(core::TStream& stream) const override;

    void Draw() override;
    void HandleEvent(tui::TEvent& event) override;

    // Shows the last screenful: the terminal's screen as the terminal shows it.
    void ScrollToScreen();
    int LineCount() const;
    // A line's cells: a stored row, or a row of the terminal's screen.
    std::span<const TermCell> LineCells(int line) const;
    std::string LineText(int line) const;

private:
    void Start();
    void BringMarkIntoView();
    void MarkByMouse(tui::TEvent& event);
    void MarkByKeys();
    bool BlockMenu();
    void Find();
    void Clear();
    void SaveAll();
    void SaveBlock(int format);
    std::vector<std::string> BlockTexts(bool padded) const;

    core::TRect mark_;
    core::TRect firstMark_{20, 10, 30, 11};
};

class TScrollBackWindow : public tui::TWindow {
public:
    explicit TScrollBackWindow(const core::TRect& bounds);
    explicit TScrollBackWindow(core::TStream& stream);
    bool HidesCommandLine() const override { return true; }
    void HandleEvent(tui::TEvent& event) override;
};

// Opens the scroll-back over the terminal's window, or brings it to the front.
void OpenScrollbackWindow();
void RegisterScrollback();

}  // namespace comm
