/*
 * Lists the desktop's titled windows in a dialog and acts on the one in focus. WindowListDialog
 * runs the dialog again after each attempt to close a window, with a freshly collected list, until
 * another answer comes or no window is left.
 */
#include "app/desktop/window_list.h"

#include <algorithm>

#include "app/dialog_list.h"
#include "app/settings/interface_settings.h"
#include "resources/app/window_list.h"
#include "tui/lists/list_box.h"
#include "tui/program/desktop.h"
#include "tui/resources/dialogs.h"
#include "tui/resources/strings.h"

using namespace core;
using namespace tui;

namespace app {
namespace {

struct WindowRef {
    ViewRef<> window;
    std::string text;
};

class TWindowListBox : public TListBoxOf<WindowRef> {
public:
    TWindowListBox(const TRect& bounds, TScrollBar* bar) : TListBoxOf(bounds, 1, bar, &WindowRef::text) {
        options.Set(kDoubleClickPressesDefault);
    }
};

std::string TitleOf(TView& view) {
    const EventInfo answer = SendCommand(&view, Cmd::GetWindowTitle);
    // A view that only clears the event leaves a view as the answer, which tells it from one that
    // ignores the command.
    return answer.View() ? GetString(Text::UntitledWindow) : answer.Text();
}

std::vector<WindowRef> CollectWindows() {
    std::vector<WindowRef> windows;
    Desktop()->ForEach([&](TView& view) {
        const std::string title = view.GetState(State::Visible) ? TitleOf(view) : "";
        if (title.empty()) return;
        const auto* window = dynamic_cast<const TWindow*>(&view);
        // Window 3 gets "3 " before its title; one without a number gets a blank, so titles line
        // up.
        const char number = window && window->number > 0 ? static_cast<char>('0' + window->number) : ' ';
        windows.push_back({&view, std::string{number, ' '} + title});
    });
    return windows;
}

// The window that the user most likely wants: from an editor the next editor, and else the one behind the front.
int FirstFocus(const std::vector<WindowRef>& windows) {
    const std::string editorMark = GetString(Text::EditorTitle) + " -";
    const auto isEditor = [&](const WindowRef& ref) { return ref.text.find(editorMark) != std::string::npos; };
    // The list must not be empty here; the caller has checked that.
    if (GetInterfaceSettings().winManagerPosToEdit && isEditor(windows.front())) {
        const auto other = std::find_if(windows.begin() + 1, windows.end(), isEditor);
        if (other != windows.end()) return static_cast<int>(other - windows.begin());
    }
    return GetInterfaceSettings().winManagerSelectNext ? 1 : 0;
}

}  // namespace

void WindowListDialog() {
    std::vector<WindowRef> windows = CollectWindows();
    if (windows.empty()) return;
    auto dialog = LoadDialog(Dlg::WindowList);
    if (!dialog) return;
    auto* list =
        InsertLabelledList<TWindowListBox>(*dialog, Dlg::WindowListData::kWindows, GetString(Text::WindowListLabel));

    // The list is moved into the box on each round, so it is collected anew before the test, after
    // `continue` too.
    for (int focus = FirstFocus(windows); !windows.empty(); windows = CollectWindows()) {
        list->NewList(std::move(windows), focus);
        list->Select();
        const CommandId answer = dialog.Exec();
        const ViewRef<> window = list->FocusedItem()->window;
        if (answer == Cmd::Ok && window) window->Select();
        if (answer != Cmd::No) return;

        // Keeping the index puts the focus on the window that follows the closed one.
        focus = list->focused;
        if (!window) continue;
        if (window->Valid(Cmd::Close)) {
            window->Destroy();
        } else {
            // A window that refuses to close is brought to the front, and the focus goes to the
            // first entry.
            window->Select();
            focus = 0;
        }
    }
}

}  // namespace app
