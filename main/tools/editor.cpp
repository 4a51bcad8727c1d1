// The text editor, the notes pad and the clipboard window.

#include "app/open/file_tools.h"
#include "desk/calculator/evaluator.h"
#include "editor/edit/editor_tools.h"
#include "editor/edit/editor_window.h"
#include "editor/edit/notes_windows.h"
#include "editor/text/text_search.h"
#include "main/tool.h"
#include "resources/app/commands.h"

namespace korvalith {
namespace {

// Turns the evaluator's result into the form the editor expects: any failure becomes an empty
// optional, so the kind of error is lost here.
std::optional<long double> Evaluate(std::string_view expression) {
    const desk::Evaluation result = desk::EvaluateExpression(expression);
    return result.Ok() ? std::optional(result.value) : std::nullopt;
}

}  // namespace

Tool EditorTool() {
    return {
        .commands = {{Cmd::PromptEditFile, editor::PromptEditFile},
                     // Early commands, which reach here from inside a dialog too, and go no further.
                     {Cmd::OpenJotterix,
                      [](tui::TEvent& event) {
                          // The event is emptied before the window opens, so the command already
                          // counts as answered while the window is being set up.
                          event = {};
                          editor::OpenJotterixWindow();
                      }},
                     {Cmd::OpenClipboard,
                      [](tui::TEvent& event) {
                          // Emptied first for the same reason as above.
                          event = {};
                          editor::OpenClipboardWindow();
                      }}},
        .stateRecords = {{StateTag::EditorSearch, editor::StoreEditorSearch, editor::LoadEditorSearch}},
        .registerTypes = editor::RegisterEditorTypes,
        .connect =
            [] {
                // The shell opens files in the editor through this pointer, set before there is
                // any view.
                app::FileTools().newEditor = editor::NewEditorWindow;
                // The editor gets its arithmetic through this pointer, so that it need not know
                // the calculator; only this file includes both.
                editor::EditorTools().evaluate = Evaluate;
            },
    };
}

}  // namespace korvalith
