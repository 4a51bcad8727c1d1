#include "core/screen/window.h"

#include "core/files/name_column.h"
#include "host/terminal/terminal.h"

namespace core {
namespace {

constexpr std::string_view kSessionTitleText = "QV";
constexpr int kLongestTitle = 80;

}  // namespace

WindowState& HostWindow() {
    static WindowState state;
    return state;
}

void SessionTitleInit() { SetAppTitle(""); }

void SetAppTitle(std::string_view text) {
    std::string& title = HostWindow().appTitle;
    title = std::ssize(text) > kLongestTitle ? FormatNameColumn(text, kLongestTitle) : std::string(text);
    host::TheTerminal().SetTitle(title.empty() ? kSessionTitleText : title);
}

void EnableWinClose() {
    WindowState& window = HostWindow();
    window.closeAware = window.smartWindowsBoxClose;
    host::TheTerminal().CatchCloseRequests(window.closeAware);
}

bool WinCloseRequested() {
    WindowState& window = HostWindow();
    if (!window.closeAware || !host::TheTerminal().TakeCloseRequest() || window.closePending) return false;
    window.closePending = true;
    return true;
}

void CancelWinClose() {
    host::TheTerminal().TakeCloseRequest();
    HostWindow().closePending = false;
}

}  // namespace core
