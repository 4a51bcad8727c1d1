#include "app/run/hand_over.h"
#include "app/settings/desk_settings.h"
#include "desk/calendar/calendar_window.h"
#include "main/tool.h"
#include "resources/app/commands.h"

namespace korvalith {

Tool CalendarTool() {
    return {
        .commands = {{Cmd::Calendar, desk::OpenCalendar}},
        .registerTypes = desk::RegisterCalendar,
        .start =
            [] {
                // After a command the desktop comes back as it was, with or without the calendar.
                if (app::IsFirstStart() && app::GetDeskSettings().calendar.showOnStartup) desk::OpenCalendar();
            },
    };
}

}  // namespace korvalith
