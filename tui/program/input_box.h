#pragma once

#include <string>
#include <string_view>

#include "tui/history/history_list.h"
#include "tui/resources/ids.h"

// Boxes that ask for one line of at most `limit` characters. The text is the preset, and takes the user's unless the
// answer is `Cmd::Cancel`. History 0 means none.

namespace tui {

CommandId InputBox(std::string_view title, std::string_view label, std::string& text, int limit, HistoryId history = 0);
CommandId InputBoxWide(std::string_view title, std::string_view label, std::string& text, int limit,
                       HistoryId history = 0);

}  // namespace tui
