/*
 * Ties twelve view classes to their numbers in the core registry with a single call.
 */
#include "tui/views/stream_types.h"

#include "core/objects/registry.h"
#include "tui/menus/menu_bar.h"
#include "tui/menus/menu_box.h"
#include "tui/menus/status_line.h"
#include "tui/program/desktop.h"
#include "tui/views/frame.h"
#include "tui/views/scroll_bar.h"
#include "tui/views/window.h"

namespace tui {

void RegisterViews() {
    using core::RegisterType;
    // The numbers here are distinct but have gaps, so a class added to the list needs one that no
    // other line uses.
    RegisterType<TView>(1);
    RegisterType<TFrame>(2);
    RegisterType<TScrollBar>(3);
    RegisterType<TGroup>(6);
    RegisterType<TWindow>(7);
    RegisterType<TPanelScrollBar>(8);
    RegisterType<TBackground>(30);
    RegisterType<TDesktop>(31);
    RegisterType<TMenuBar>(40);
    RegisterType<TMenuBox>(41);
    RegisterType<TStatusLine>(42);
    RegisterType<TPopupMenu>(43);
}

}  // namespace tui
