#pragma once

#include <vector>

#include "host/terminal/video.h"
#include "tui/views/view.h"

namespace editor {

// Lets the user mark a rectangle of the screen as it was when the grab began, and copies its characters to the
// clipboard, a line for each row. One grab runs at a time.
class TScreenGrabView : public tui::TView {
public:
    // Takes its copy of the screen now.
    TScreenGrabView();

    void Draw() override;
    tui::CommandId Execute() override;
    void HandleEvent(tui::TEvent& event) override;

    // The marked characters, one line a row; a character 0 is a blank.
    std::vector<std::string> MarkedLines() const;

    core::TRect mark;

private:
    void KeepMarkOnScreen();
    void CopyMarkToClipboard() const;

    bool finished_ = false;
    std::vector<host::Cell> screenCopy_;
};

// The last mark, for the next grab.
core::TRect& LastGrabMark();

// `showHint` explains the keys before the first grab of a run.
void RunScreenGrab(bool showHint);
bool ScreenGrabActive();

// Inverts the colours of a cell, as the mark shows them.
std::uint8_t InvertCellColours(std::uint8_t attr);

}  // namespace editor
