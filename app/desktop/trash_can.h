#pragma once

#include <cstdint>

#include "app/run/command_prompt.h"
#include "tui/views/view.h"

namespace app {

// What `Cmd::FilesDropped` carries to the view under the mouse.
struct DroppedFiles {
    tui::EventInfo files;  // the source's own collection
    tui::ViewRef<> source;
    core::TPoint where;  // on the screen
};

// A picture on the desktop. Files that are dropped on it are erased, and a double click on it starts the undelete tool.
class TTrashCan : public tui::TView, public FeedsCommandLine {
public:
    static constexpr std::uint16_t kObjType = 4090;
    static constexpr core::TPoint kSize{5, 3};

    explicit TTrashCan(const core::TRect& bounds);
    explicit TTrashCan(core::TStream& stream) : TView(stream) {}

    void Draw() override;
    tui::Palette GetPalette() const override;
    void HandleEvent(tui::TEvent& event) override;
    void SetState(tui::State bit, bool enable) override;

    void Toggle();
};

// Null while there is no application.
TTrashCan* TrashCan();

}  // namespace app
