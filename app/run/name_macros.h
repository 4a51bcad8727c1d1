#pragma once

#include <string>

namespace app {

// The full paths of the files under the two cursors. The panel window fills it in on `Cmd::FillCurrentFileNames`.
struct CurrentFileNames {
    std::string active;
    std::string other;
};

CurrentFileNames AskCurrentFileNames();

}  // namespace app
