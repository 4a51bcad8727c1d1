#pragma once

namespace app {

// Lets the user switch to one of the desktop's windows, or close some.
//
// It lists the visible windows that answer `Cmd::GetWindowTitle` with a text: `event.Answer(title)`. One that only
// clears the event is shown without a title; one that ignores it, or answers the empty text, is left out.
void WindowListDialog();

}  // namespace app
