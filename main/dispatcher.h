#pragma once

#include "tui/events/event.h"

namespace korvalith {

// Gives a command that no view took to the tool that answers it. The event stays as it is unless the tool clears it.
void DispatchCommand(tui::TEvent& event);

}  // namespace korvalith
