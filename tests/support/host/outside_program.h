#pragma once

#include <string>
#include <string_view>

// Independent programs as judges of what we read and write. Each function gives the standard output, and fails the test
// when the program fails.

namespace test {

std::string RunShell(std::string_view command, std::string_view hostDirectory);
// Debian's own Python, which has the modules of packages.txt.
std::string RunPython(std::string_view script, std::string_view hostDirectory);

}  // namespace test
