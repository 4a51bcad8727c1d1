#pragma once

#include <memory>

#include "app/open/file_tools.h"
#include "tui/views/window.h"

namespace desk {

class TSheetView;

// A window on one spreadsheet: a line of keys, the cell's name and text, and the grid.
class TSheetWindow : public tui::TWindow {
public:
    TSheetWindow(const core::TRect& bounds, const app::ViewedFile& file);
    ~TSheetWindow() override;

    TSheetView& View() { return *view_; }

    void HandleEvent(tui::TEvent& event) override;
    bool Valid(tui::CommandId command) override;

private:
    app::ViewedFile file_;
    TSheetView* view_ = nullptr;
};

// The window on a WKZ file, which need not exist; null when the file cannot be read, which is reported.
std::unique_ptr<tui::TView> NewSheetWindow(const app::ViewRequest<app::SheetViewState>& request);

}  // namespace desk
