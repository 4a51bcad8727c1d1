/*
 * Lets a window claim a question about a file by comparing the event's text with the names it
 * shows.
 */
#include "app/open/viewed_file.h"

#include <algorithm>

#include "tui/events/event.h"
#include "tui/views/view.h"

namespace app {

bool AnswerShownFile(tui::TEvent& event, tui::TView& window, std::initializer_list<std::string_view> names) {
    const std::string asked = event.info.Text();
    // An empty question is refused first, as a window may pass an empty title among its names.
    if (asked.empty() || std::ranges::find(names, asked) == names.end()) return false;
    window.Select();
    event.Answer(kFileShownAnswer);
    return true;
}

}  // namespace app
