/*
 * Shares out the screen's rows, with the command line placed directly below whatever the desktop
 * leaves.
 */
#include "app/desktop/layout.h"

#include "tui/program/program.h"
#include "tui/settings.h"

namespace app {

using namespace tui;

core::TRect DesktopBounds(core::TPoint screen, bool commandLineShown) {
    const int top = UiSettings().Has(InterfaceOption::HideMenuBar) ? 0 : 1;
    const int statusRows = UiSettings().Has(InterfaceOption::HideStatusLine) ? 0 : 1;
    return {0, top, screen.x, screen.y - statusRows - (commandLineShown ? 1 : 0)};
}

core::TRect CommandLineBounds(core::TPoint screen, bool shown) {
    const int top = DesktopBounds(screen, shown).b.y;
    return {0, top, screen.x, shown ? top + 1 : top};
}

bool CommandLineShown() {
    return CommandLine() && CommandLine()->GetState(State::Visible) && CommandLine()->size.y > 0;
}

}  // namespace app
