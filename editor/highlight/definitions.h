#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "app/settings/editor_settings.h"
#include "editor/highlight/highlight.h"

// QV.HGL in the start directory tells how each kind of file is coloured, and gives the editor options and macros for
// it.

namespace core {
class TTextReader;
}

namespace editor {

// The editor's options, as far as the file's section sets them.
struct HighlightEditorOptions {
    std::optional<bool> autoBrackets;
    std::optional<bool> cursorLineColor;
    std::optional<bool> cursorColumnMark;
    std::optional<bool> autoJustify;
    std::optional<bool> autoWrap;
    std::optional<int> leftMargin;
    std::optional<int> rightMargin;
    std::optional<int> paragraphIndent;
    std::optional<app::LineEnd> lineEndStyle;
};

// Given a macro's name in upper case, it reads the macro's lines up to and including ENDMACRO.
using MacroReader = std::function<void(const std::string& name, core::TTextReader& reader)>;

// Fills the record for a file's name, without its directory; true when the file is to be coloured. Without a macro
// reader, a section ends with its first macro.
bool LoadHighlight(std::string_view fileName, THighlightRecord& highlight, const MacroReader& readMacro = {},
                   HighlightEditorOptions* editorOptions = nullptr);

}  // namespace editor
