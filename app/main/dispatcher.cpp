/*
 * Hands a command event to the first tool row whose inclusive range holds it; without one, nothing
 * happens.
 */
#include "app/main/dispatcher.h"

#include "app/main/tool.h"

namespace app_main {

void DispatchCommand(tui::TEvent& event) {
    for (const Tool& tool : Tools()) {
        for (const CommandRow& row : tool.commands) {
            if (event.command >= row.first && event.command <= row.last) return row.run(event);
        }
    }
}

}  // namespace app_main
