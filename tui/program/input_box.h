#pragma once

#include <string>
#include <string_view>

#include "tui/history/history_list.h"
#include "tui/resources/ids.h"

// Boxes that ask for one line of at most `limit` characters. The text is the preset, and takes the user's unless the
// answer is `Cmd::Cancel`. History 0 means none; without a help topic of the caller's, F1 tells how to enter a text.

namespace tui {

CommandId InputBox(std::string_view title, std::string_view label, std::string& text, int limit, HistoryId history = 0,
                   HelpId help = kNoHelp);
CommandId InputBoxWide(std::string_view title, std::string_view label, std::string& text, int limit,
                       HistoryId history = 0);

}  // namespace tui
