#include "tui/program/all_views.h"

#include "resources/tui/commands.h"
#include "tui/program/desktop.h"
#include "tui/program/program.h"

namespace tui {
namespace {

// Stops at the first view for which `visit` is true. The desktop is not visited as a view: it would hand the event
// to its windows, and each of them must hear it once, or a window with unsaved work would ask its user twice.
void VisitAllViews(const std::function<bool(TView&)>& visit) {
    if (!Application()) return;
    TDesktop* desktop = Desktop();
    if (Application()->FirstThat([&](TView& view) { return &view != desktop && visit(view); })) return;
    if (desktop) desktop->FirstThat(visit);
}

CommandId AsSentToAll(CommandId command) { return command == Cmd::Reread ? Cmd::RereadDirectory : command; }

EventInfo UntilHandled(TEvent event) {
    VisitAllViews([&](TView& view) {
        view.HandleEvent(event);
        return event.Empty();
    });
    return event.Empty() ? std::move(event.info) : EventInfo();
}

}  // namespace

EventInfo MessageAllViews(EventKind what, CommandId command, const EventInfo& info) {
    EventInfo answer;
    VisitAllViews([&](TView& view) {
        TEvent event{.what = what, .command = AsSentToAll(command), .info = info};
        view.HandleEvent(event);
        if (event.Empty()) answer = std::move(event.info);
        return false;
    });
    return answer;
}

void MessageAllViewsUntilHandled(EventKind what, CommandId command, const EventInfo& info) {
    UntilHandled({.what = what, .command = AsSentToAll(command), .info = info});
}

EventInfo CommandAllViews(CommandId command, const EventInfo& info) {
    return UntilHandled(TEvent::OfCommand(command, info));
}

}  // namespace tui
