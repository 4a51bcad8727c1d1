#pragma once

#include <string_view>

#include "panels/tools/file_tools.h"

namespace fileops {

// Splits the file, or joins it with the volumes that follow it when it is one: the dialogs, the progress box and the
// word to the panels.
void SplitOrJoinFile(std::string_view path);

class TSplitTool : public panels::SplitTool {
public:
    void SplitOrJoinFile(std::string_view path) override { fileops::SplitOrJoinFile(path); }
};

}  // namespace fileops
