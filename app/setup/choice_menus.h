#pragma once

namespace app {

// Offers the text modes, and may remember the choice as one of the two user modes.
void VideoModeMenu();

// Switches to another of the languages whose files are present.
void ChooseLanguage();

}  // namespace app
