#include "main/dispatcher.h"

#include "main/tool.h"

namespace korvalith {

void DispatchCommand(tui::TEvent& event) {
    for (const Tool& tool : Tools()) {
        for (const CommandRow& row : tool.commands) {
            if (event.command >= row.first && event.command <= row.last) return row.run(event);
        }
    }
}

}  // namespace korvalith
