#pragma once

#include <memory>
#include <utility>

#include "tests/support/tui/tui_test.h"
#include "tui/dialogs/dialog.h"

namespace test {

// A test of controls, in a dialog that covers the top left of the desktop: its cell (x, y) is the screen's (x, y + 1).
class DialogTest : public TuiTest {
protected:
    template <class Control, class... Args>
    Control* Add(const core::TRect& bounds, Args&&... args) {
        return dialog.Insert(std::make_unique<Control>(bounds, std::forward<Args>(args)...));
    }

    // Runs the dialog modally, which the script must end.
    tui::CommandId Exec() { return desktop.ExecView(dialog); }

    // Opens the dialog for `Press`, `Type` and `Play`.
    void Show() { desktop.Attach(dialog); }

    tui::TDialog dialog{{0, 0, 50, 16}, "Test"};
};

}  // namespace test
