#pragma once

// The clipboard outlasts a command in a private file of this instance, and the program's end, if the user wants that,
// in CLIPBOAR.QV.

namespace app {

void LoadClipboard();
void SaveClipboard();

}  // namespace app
