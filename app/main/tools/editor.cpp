// The text editor, the notes pad and the clipboard window.

#include "app/main/tool.h"
#include "app/open/file_tools.h"
#include "editor/edit/editor_window.h"
#include "editor/edit/notes_windows.h"
#include "resources/app/commands.h"

namespace app_main {

Tool EditorTool() {
    return {
        .commands = {{Cmd::PromptEditFile, editor::PromptEditFile},
                     {Cmd::OpenJotterix, editor::OpenJotterixWindow},
                     {Cmd::OpenClipboard, editor::OpenClipboardWindow}},
        .registerTypes = editor::RegisterEditorTypes,
        .connect = [] { app::FileTools().newEditor = editor::NewEditorWindow; },
    };
}

}  // namespace app_main
