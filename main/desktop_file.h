#pragma once

// The desktop file, which the user saves, and the swap file, which carries the desktop over a command. They have one
// format:
//
//     signature                     17 bytes
//     cache guard                   a string of three zero bytes, which says that no cache of texts follows
//     return directory, pending-open text, two reserved strings
//     screen mode                   16 bits
//     size of the screen, and of the desktop
//     palette extension
//     the desktop-state view, the windows from front to back, a null object
//     editor bounds, trash can shown, macros, clock bounds, trash-can bounds if shown
//     menu positions                if the setting asks for them

namespace korvalith {

// These report a failure, and leave an older file as it was.
bool WriteSwapFile();
void SaveDesktop();
// At the user's wish, for which the panels store their directories too.
void SaveDesktopExplicitly();

// Replaces the windows by those of the desktop file, if they agree to close.
void LoadDesktop();

// What start-up does: reads and erases the swap file, or else reads the desktop file if there is one. True when a
// file is about to be opened.
bool RestoreDesktop();

}  // namespace korvalith
