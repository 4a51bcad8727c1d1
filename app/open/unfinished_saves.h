#pragma once

#include <string_view>

// Saves that a crash cut short: the scratch files that they left go, and old contents that a write in place had half
// overwritten come back, or the user is told where they are kept.

namespace app {

// Keeps the notes of unfinished saves in the start directory, and finishes those of every copy of the program that no
// longer runs. It comes before the settings are read, which may be among them.
void FinishUnfinishedSaves();
// Tells the user what the start found, once there is a screen.
void ReportUnfinishedSaves();
// Before a file is opened: finishes what another copy of the program, which has since stopped, left of it.
void FinishUnfinishedSaveOf(std::string_view path);

}  // namespace app
