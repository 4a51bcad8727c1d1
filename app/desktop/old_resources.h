#pragma once

namespace app {

// Offers, once, to erase the language, dialog and help files of older versions, and restarts the program if they go.
void CheckOldResourceFiles();

// Tells the user which language, dialog and help files of their own are damaged and stand unused.
void ReportPassedOverResourceFiles();

}  // namespace app
