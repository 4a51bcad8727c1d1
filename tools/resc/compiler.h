#pragma once

#include <map>
#include <string>
#include <vector>

#include "tools/resc/source/error.h"

namespace resc {

struct Source {
    std::string name;  // From the root of the project: "resources/panels/filter.res".
    std::string utf8;
};

// When there are errors, nothing else is of use.
struct Output {
    std::vector<Error> errors;
    std::map<std::string, std::string> headers;   // By the path under which they are included.
    std::map<std::string, std::string> files;     // By their extension: "LNG", "DLG" and "HLP".
    std::map<std::string, std::string> sketches;  // By the name of the dialog.
};

Output Compile(const std::vector<Source>& sources);

}  // namespace resc
