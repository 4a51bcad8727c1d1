#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace core {
class TTextReader;
}

// The macros that QV.HGL gives a kind of file, between "MACRO name" and "ENDMACRO":
//
//     MACRO C
//     PRINT '/* ', 1
//     WordRight 3
//     GOTOXY 0, 10
//     MARK 1
//     ENDMACRO

namespace editor {

struct MacroCommand {
    std::uint16_t command = 0;
    int count = 1;
};
struct MacroGoto {
    int x = -1;  // a negative value keeps the cursor's column or line
    int y = -1;
};
struct MacroMark {
    int bookmark = 1;
    bool store = false;  // MARK, else GOTO
};
struct MacroText {
    std::string text;
    int count = 1;
};
using MacroStep = std::variant<MacroCommand, MacroGoto, MacroMark, MacroText>;

struct TEditorMacro {
    std::string name;
    std::vector<MacroStep> steps;
};

// The lines of one block up to and including ENDMACRO, or to the end of the file. None for a block without steps.
std::optional<TEditorMacro> ParseMacro(std::string name, core::TTextReader& reader);
std::optional<TEditorMacro> ParseMacroLines(std::string name, const std::vector<std::string>& lines);

// One argument from `position` (from 0) on, which then stands behind its delimiter: 'quoted text' with '' for an
// apostrophe, ^M for a control character, #13 for a character by its code, or a bare word.
std::string ReadMacroArgument(std::string_view line, std::size_t& position);
// A command's number from its macro name, in any case, or from the number itself; 0 for neither.
std::uint16_t LookupCommandName(std::string_view text);

}  // namespace editor
