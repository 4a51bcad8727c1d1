#pragma once

#include <cstdint>
#include <string>

namespace app {

// What a window answers to `Cmd::FindViewer` or `Cmd::FindEditor` when it shows the file: it has come to the front.
inline constexpr std::int64_t kFileShownAnswer = 1;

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
