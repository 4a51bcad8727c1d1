#pragma once

#include "tui/views/view.h"

namespace editor {

class TFileViewer;

// The status row of a viewer window, on its bottom frame line: the wrap mode, the bookmarks, the code page or table,
// the character filter and the place in the file; in hexadecimal mode the cursor's position and a ruler of columns.
// A click on a field switches it.
class TViewerIndicator : public tui::TView {
public:
    TViewerIndicator(const core::TRect& bounds, TFileViewer* viewer);
    explicit TViewerIndicator(core::TStream& stream);
    void Store(core::TStream& stream) const override;

    void Draw() override;
    void HandleEvent(tui::TEvent& event) override;

    TFileViewer* viewer = nullptr;

private:
    std::string CodePageField() const;
    std::string FilterField() const;
};

}  // namespace editor
