#pragma once

#include <memory>
#include <string_view>

#include "tui/views/window.h"

namespace tui {

// A small window that tells what the program is busy with. It goes when its holder drops it.
class TMessageWindow : public TWindow {
public:
    explicit TMessageWindow(std::string_view text);

    // Sends the window to the terminal once the work has lasted a moment; true on the calls after that.
    bool Update();
    void ShowNow();

private:
    core::TTickTimer showTimer_;
    bool shown_ = false;
};

// Puts the window on the desktop. Work that is over at once need never show it; longer work calls
// `UpdateMessageWindow` as it goes.
[[nodiscard]] std::unique_ptr<TMessageWindow> NewMessageWindow(std::string_view text);
// The same, for work that will not look up until it is done.
[[nodiscard]] std::unique_ptr<TMessageWindow> ShowMessageWindow(std::string_view text);
bool UpdateMessageWindow(TMessageWindow* window);
void ShowMessageWindowNow(TMessageWindow* window);

}  // namespace tui
