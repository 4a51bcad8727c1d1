#pragma once

// The clipboard outlasts a command in a private file of this instance, and the program's end, if the user wants that,
// in CLIPBOAR.QV.

namespace app {

void LoadClipboard();
// Keeps the clipboard for the program that starts after a command; false, once the user has been told, when it cannot,
// and then the command must not run.
bool KeepClipboardForHandOver();
// At the program's end; a hand-over has kept the clipboard already.
void SaveClipboard();

}  // namespace app
