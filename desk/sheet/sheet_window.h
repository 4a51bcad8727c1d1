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
    // The cells come from the file again, so that the desktop holds only the window and where its cursor stood.
    explicit TSheetWindow(core::TStream& stream);
    ~TSheetWindow() override;
    void Store(core::TStream& stream) const override;

    TSheetView& View() { return *view_; }

    void HandleEvent(tui::TEvent& event) override;
    bool Valid(tui::CommandId command) override;

private:
    void BuildViews();

    app::ViewedFile file_;
    TSheetView* view_ = nullptr;
    bool loaded_ = true;
};

// The window on a WKZ file, which need not exist; null when the file cannot be read, which is reported.
std::unique_ptr<tui::TView> NewSheetWindow(const app::ViewRequest<app::SheetViewState>& request);

void RegisterSheet();

}  // namespace desk
