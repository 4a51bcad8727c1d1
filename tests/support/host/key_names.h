#pragma once

#include <string_view>
#include <vector>

#include "host/terminal/input.h"

namespace test {

// The strokes for key names with blanks between them: "Alt+X", "CtrlPgUp Shift+Down Enter", "GrayPlus y". "AltTap"
// and "CtrlTap" give a press and a release. Throws on a name that is none.
std::vector<host::KeyStroke> ParseKeys(std::string_view names);

}  // namespace test
