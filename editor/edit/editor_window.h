#pragma once

#include <memory>
#include <string>

#include "app/open/file_tools.h"
#include "editor/edit/editor_view.h"
#include "editor/window/editor_style_window.h"

namespace tui {
class TMenuBar;
}

namespace editor {

// The window of one editor: its own menu bar on the first row, the text below it, the scroll bars and the two
// indicators in the frame.
class TEditorWindow : public TEditorStyleWindow {
public:
    // Null when the file cannot be read; a file that does not exist gives an empty text of that name.
    static std::unique_ptr<TEditorWindow> Open(const core::TRect& bounds, EditorRole role, const std::string& path);

    explicit TEditorWindow(core::TStream& stream);

    void HandleEvent(tui::TEvent& event) override;
    void ChangeBounds(const core::TRect& bounds) override;
    void ReloadTexts() override;
    std::string GetTitle(int maxSize) const override;

    TEditor* Editor() const { return editor_; }

private:
    TEditorWindow(const core::TRect& bounds, EditorRole role);
    void InsertMenuBar();
    void FindParts();
    void ShowOptions();

    TEditor* editor_ = nullptr;
    tui::TMenuBar* menuBar_ = nullptr;
    TEditorIndicator* indicator_ = nullptr;
};

// The maker that the shell calls for the built-in editor.
std::unique_ptr<tui::TView> NewEditorWindow(const app::EditRequest& request);

void RegisterEditorTypes();

}  // namespace editor
