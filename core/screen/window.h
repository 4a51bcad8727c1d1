#pragma once

#include <string>
#include <string_view>

// The window that the program runs in: its title, and the request to close it, which is SIGTERM.
namespace core {

struct WindowState {
    bool smartWindowsBoxClose = true;  // Setting: a close request becomes the quit command.

    std::string appTitle;  // As last set, after shortening.
    bool closeAware = false;
    bool closePending = false;
};

WindowState& HostWindow();

// Names the window after the program. The terminal gets its own title back whenever it is given back.
void SessionTitleInit();
// Shows the text, shortened to 80 columns, in the title; the program's name for an empty one.
void SetAppTitle(std::string_view text);

// Until this is called with the setting on, a close request ends the program at once.
void EnableWinClose();
// True once for a request. Further ones are ignored until CancelWinClose says that the user declined to quit.
bool WinCloseRequested();
void CancelWinClose();

}  // namespace core
