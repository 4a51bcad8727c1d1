#pragma once

#include <string>
#include <string_view>

#include "host/result.h"

namespace core {

// Puts the parts of two files' DOS paths into a shell command, each quoted and none expanded again. The command and
// the result are the program's text, as "host/process/shell_text.h" describes.
//
//     %1 name and extension   %2 directory   %3 name   %4 extension   %5 directory without its last "/"
//     %6 root of the drive    %11 to %16 the same of the second file  %% a "%"
//
// It fails when a directory is asked for that other programs cannot reach.
host::Result<std::string> ExpandNameMacros(std::string_view command, std::string_view file1, std::string_view file2);

}  // namespace core
