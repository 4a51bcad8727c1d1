// The text editor.

#include "app/main/tool.h"
#include "app/open/file_tools.h"
#include "editor/edit/editor_window.h"

namespace app_main {

Tool EditorTool() {
    return {
        .registerTypes = editor::RegisterEditorTypes,
        .connect = [] { app::FileTools().newEditor = editor::NewEditorWindow; },
    };
}

}  // namespace app_main
