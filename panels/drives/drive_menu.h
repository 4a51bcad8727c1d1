#pragma once

#include <string>

#include "core/objects/geometry.h"

namespace panels {

inline constexpr char kLinkDriveMark = '+';

enum class DriveChoice { LettersOnly, Everything };

// Lets the user choose a drive, in a menu centred on a point of the screen. `preselected` is a letter, or "+" for the
// link. The answer is "C:", "TEMP:", "+C" for a drive of the linked computer, a quick directory, or empty.
std::string DriveMenu(core::TPoint centre, char preselected, DriveChoice choice);

}  // namespace panels
