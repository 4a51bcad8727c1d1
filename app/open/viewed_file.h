#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

namespace tui {
struct TEvent;
class TView;
}  // namespace tui

namespace app {

// What a window answers to `Cmd::FindViewer` or `Cmd::FindEditor` when it shows the file: it has come to the front.
inline constexpr std::int64_t kFileShownAnswer = 1;

// The one answer of every window kind to those questions: when the file asked about is one of the names that the
// window shows, the window comes to the front and the event carries `kFileShownAnswer`. True when it did.
bool AnswerShownFile(tui::TEvent& event, tui::TView& window, std::initializer_list<std::string_view> names);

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
