#pragma once

namespace app {

// Covers everything with what the commands have left on the terminal, until a key or a button is pressed.
void ShowUserScreen();
bool UserScreenShown();

}  // namespace app
