#pragma once

#include <string>
#include <vector>

#include "editor/text/editor_text.h"

// Texts made from lines, and their lines, for the tests of the editor.

namespace editor::fixture {

inline TEditorText Text(const std::vector<std::string>& lines) {
    TEditorText text;
    TLineList list;
    for (const std::string& line : lines) list.Append({line, false});
    text.SetLines(std::move(list));
    return text;
}

inline std::vector<std::string> Lines(const TEditorText& text) {
    std::vector<std::string> lines;
    for (std::int32_t index = 0; index < text.LineCount(); ++index) lines.push_back(text.GetLine(index));
    return lines;
}

}  // namespace editor::fixture
