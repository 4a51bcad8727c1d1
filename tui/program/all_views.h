#pragma once

#include "tui/events/event.h"

// Sends one event to every top-level view: first the program's own subviews, then the windows of the desktop.

namespace tui {

// Every view sees the event. The result is the answer of the last one that handled it.
EventInfo MessageAllViews(EventKind what, CommandId command, const EventInfo& info = {});
// The first view that handles the event is the last to see it.
void MessageAllViewsUntilHandled(EventKind what, CommandId command, const EventInfo& info = {});
// The same for a command, giving that view's answer.
EventInfo CommandAllViews(CommandId command, const EventInfo& info = {});

}  // namespace tui
