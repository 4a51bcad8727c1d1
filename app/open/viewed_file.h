#pragma once

#include <string>

namespace app {

// A file to be shown. The viewing commands carry one, or just a path as their text.
struct ViewedFile {
    std::string path;
    // Where it came from, if it is a copy of something else: "ZIP:C:\a.zip:\dir\file". Empty stands for the path. The
    // window shows it, and the view history knows the file by it.
    std::string title;
    // The shell sets this, by `IsTempCopy`. The window then calls `EraseTempCopy` when it closes for good.
    bool isTempCopy = false;
};

}  // namespace app
