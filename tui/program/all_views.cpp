#include "tui/program/all_views.h"

#include "resources/tui/commands.h"
#include "tui/program/program.h"

namespace tui {
namespace {

// Stops at the first view for which `visit` is true.
void VisitAllViews(const std::function<bool(TView&)>& visit) {
    if (!Application() || Application()->FirstThat(visit)) return;
    if (Desktop()) Desktop()->FirstThat(visit);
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
