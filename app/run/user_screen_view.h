#pragma once

#include <cstdint>
#include <optional>

#include "host/terminal/video.h"
#include "tui/views/view.h"

namespace app {

// A hidden view that carries the user screen through the swap file, so that a command's output does not stay on it.
// Loading one puts that screen back; the view is then not valid, and is dropped.
class TUserScreenView : public tui::TView {
public:
    static constexpr std::uint16_t kObjType = 7356;

    // With `check`, the user is told after the restart if the command failed.
    explicit TUserScreenView(bool check);
    explicit TUserScreenView(core::TStream& stream);
    void Store(core::TStream& stream) const override;

    bool Valid(tui::CommandId) override { return !loaded_; }

private:
    host::ScreenImage screen_;
    bool check_ = false;
    bool loaded_ = false;
};

// Keeps the user screen over the next command, and meanwhile shows the present screen in its place. The view that
// keeps it is handed back.
TUserScreenView* ShowUserScreenWindow(bool check);

}  // namespace app
