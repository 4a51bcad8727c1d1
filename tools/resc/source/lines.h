#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "tools/resc/source/error.h"

namespace resc {

// A line of a source file, in cp866 and without the blanks around it.
struct Line {
    Location where;
    int indent = 0;
    std::string text;
};

// A line that starts in the first column, and the indented or empty lines below it.
struct Block {
    Line head;
    std::vector<Line> body;
};

std::vector<Block> SplitIntoBlocks(const std::string& fileName, std::string_view utf8);

}  // namespace resc
