// Opening files for viewing and editing, in windows or in the programs that the user's lists name.

#include <string>

#include "app/open/open_file.h"
#include "main/tool.h"
#include "resources/app/commands.h"

namespace korvalith {
namespace {

using namespace tui;

// The commands carry a file, or its path, with "|" and a title after it when the file is a copy. No name holds a "|".
app::ViewedFile FileOf(const TEvent& event) {
    if (const auto* file = event.info.Get<app::ViewedFile>()) return *file;
    const std::string text = event.info.Text();
    const std::size_t bar = text.find('|');
    if (bar == std::string::npos) return {.path = text};
    return {.path = text.substr(0, bar), .title = text.substr(bar + 1)};
}

CommandRow Viewing(CommandId command, app::ViewerChoice choice) {
    return {command, [choice](TEvent& event) {
                const app::ViewedFile file = FileOf(event);
                event = {};
                if (!file.path.empty()) app::OpenViewer(choice, file);
            }};
}

template <class Open>
CommandRow Opening(CommandId command, Open open) {
    return {command, [open](TEvent& event) {
                const app::ViewedFile file = FileOf(event);
                event = {};
                if (!file.path.empty()) open(file);
            }};
}

}  // namespace

Tool OpenTool() {
    return {
        .commands = {
            Viewing(Cmd::ViewFile, app::ViewerChoice::Usual),
            Viewing(Cmd::ViewFileAlternative, app::ViewerChoice::Alternative),
            Viewing(Cmd::ViewFileInternally, app::ViewerChoice::BuiltIn),
            Opening(Cmd::EditFile,
                    [](const app::ViewedFile& file) { app::OpenEditor(app::EditorChoice::Usual, file.path); }),
            Opening(Cmd::EditFileAlternative,
                    [](const app::ViewedFile& file) { app::OpenEditor(app::EditorChoice::Alternative, file.path); }),
            Opening(Cmd::ViewFileAsText,
                    [](const app::ViewedFile& file) { app::NewViewerWindow(file, app::ViewerMode::Text); }),
            Opening(Cmd::ViewFileAsHex,
                    [](const app::ViewedFile& file) { app::NewViewerWindow(file, app::ViewerMode::Hex); }),
            Opening(Cmd::ViewFileAsDatabase, app::NewDatabaseWindow),
            Opening(Cmd::ViewFileAsSheet, app::NewSheetWindow),
        }};
}

}  // namespace korvalith
