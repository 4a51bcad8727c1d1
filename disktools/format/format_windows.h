#pragma once

#include <memory>
#include <string>
#include <vector>

#include "tui/views/window.h"

// The small windows of a format besides its status: the phase between the tracks, and the warning about the files
// that a diskette still holds.

namespace disktools {

// A 40 x 5 window without a title, which cannot be closed or moved, that names what the formatter is doing.
std::unique_ptr<tui::TWindow> MakePhaseWindow(const std::string& text);

// Names the files found on the diskette of drive `letter` and asks whether to format it all the same. True when the
// user would rather keep them.
bool KeepFoundFiles(char letter, const std::vector<std::string>& files);

}  // namespace disktools
