#pragma once

#include <string>
#include <string_view>

namespace test {

// What a terminal sends for key names such as "F5 Alt+X Ctrl+PgUp". They are xterm's plain bytes where those are
// unambiguous, and else the "CSI u" form. Esc has that form too, so that it never joins the next key into an Alt key.
std::string KeyBytes(std::string_view names);

}  // namespace test
