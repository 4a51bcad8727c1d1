/*
 * Turns the lines of a macro block into a list of steps. ParseMacro collects lines from a reader
 * and hands them to ParseMacroLines, which tries the keywords on each line and otherwise takes its
 * first argument as a command. ReadMacroArgument cuts off one argument after another, moving a
 * position that the caller carries from call to call, and Number makes a signed value of an
 * argument through LookupCommandName. A line that gives no step is passed over silently, and a
 * block left without steps yields no macro.
 */
#include "editor/text/macros.h"

#include <algorithm>
#include <array>

#include "core/files/text_reader.h"
#include "core/text/letter_case.h"

namespace editor {

namespace {

struct CommandName {
    std::uint16_t command;
    std::string_view name;
};

// clang-format off
constexpr std::array<CommandName, 96> kCommandNames{{
    {12101, "SaveText"}, {12102, "LoadText"}, {12103, "SaveTextAs"}, {12104, "SwitchBlock"},
    {12105, "SwitchIndent"}, {12106, "SwitchFill"}, {12107, "SwitchBack"}, {12108, "SwitchSave"},
    {12110, "WordLeft"}, {12111, "WordRight"}, {12112, "DelWordRight"}, {12113, "DelWordLeft"},
    {12114, "ScrollUp"}, {12115, "ScrollDn"}, {12116, "Center"}, {12117, "StartSearch"},
    {12118, "ContSearch"}, {12119, "DelBackChar"}, {12120, "DelChar"}, {12121, "SwitchIns"},
    {12122, "PgUp"}, {12123, "PgDn"}, {12124, "MoveUp"}, {12125, "MoveLeft"},
    {12126, "MoveRight"}, {12127, "MoveDown"}, {12128, "BlockStart"}, {12129, "BlockEnd"},
    {12130, "MarkWord"}, {12131, "MarkLine"}, {120, "BlockRead"}, {121, "BlockWrite"},
    {193, "BlockPrint"}, {135, "IndentBlock"}, {136, "UnIndentBlock"}, {12135, "Tab"},
    {14001, "PlaceMarker1"}, {14002, "PlaceMarker2"}, {14003, "PlaceMarker3"}, {14004, "PlaceMarker4"},
    {14005, "PlaceMarker5"}, {14006, "PlaceMarker6"}, {14007, "PlaceMarker7"}, {14008, "PlaceMarker8"},
    {14009, "PlaceMarker9"}, {14011, "GoToMarker1"}, {14012, "GoToMarker2"}, {14013, "GoToMarker3"},
    {14014, "GoToMarker4"}, {14015, "GoToMarker5"}, {14016, "GoToMarker6"}, {14017, "GoToMarker7"},
    {14018, "GoToMarker8"}, {14019, "GoToMarker9"}, {12138, "SpecChar"}, {12139, "Replace"},
    {12140, "End"}, {12141, "Enter"}, {12142, "InsLine"}, {123, "FJustify"},
    {124, "FCenter"}, {125, "FLeft"}, {126, "FRight"}, {12147, "LJustify"},
    {12148, "LCenter"}, {12149, "LLeft"}, {12150, "LRight"}, {12151, "DeltoEOLN"},
    {12152, "SetMargins"}, {12153, "CtrlHome"}, {12154, "CtrlEnd"}, {12155, "SwitchHighLight"},
    {12156, "GotoLineNumber"}, {12198, "GotoLineNumber2"}, {12157, "SwitchWrap"}, {12158, "SwitchHiLine"},
    {12159, "SwitchHiColumn"}, {12160, "UpString"}, {12161, "LowString"}, {12162, "CapString"},
    {132, "UpBlock"}, {133, "LowBlock"}, {134, "CapBlock"}, {12166, "InsertTime"},
    {12167, "InsertDate"}, {127, "SortBlock"}, {128, "CalcBlock"}, {129, "CopyBlock"},
    {130, "MoveBlock"}, {131, "HideBlock"}, {12168, "MoveBlockStart"}, {12169, "MoveBlockEnd"},
    {12170, "InsertOn"}, {12171, "InsertOff"}, {12172, "IndentOn"}, {12173, "IndentOff"},
}};
// clang-format on

constexpr std::size_t kNameLength = 30;
// The highest index in the marks of TEditorText, which has kMarkCount of them.
constexpr int kLastBookmark = 9;

std::string_view Trimmed(std::string_view text) {
    const std::size_t first = text.find_first_not_of(" \t");
    if (first == std::string_view::npos) return {};
    return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

// The keyword with the blanks after it, when the line starts with it in any case.
bool TakeKeyword(std::string_view& line, std::string_view keyword) {
    // On a mismatch `line` stays untouched, so the caller can try one keyword after another. The
    // keywords end in a blank, which keeps "GOTOX " from matching a GOTOXY line.
    if (line.size() < keyword.size() || !core::StartsWithNoCase(line, keyword)) return false;
    line.remove_prefix(keyword.size());
    line = Trimmed(line);
    return true;
}

// The cast brings back the sign that the lookup wraps into 16 bits: "-1" comes as 65535 and
// becomes -1, while "40000" becomes -25536. Command names count as numbers here too, and an empty
// or unreadable argument gives 0.
int Number(std::string_view text) { return static_cast<std::int16_t>(LookupCommandName(text)); }

}  // namespace

std::string ReadMacroArgument(std::string_view line, std::size_t& position) {
    std::string out;
    bool quoted = false;
    // A bare word sets `quoted` as well, so that ^ and # inside it are plain characters; `bare`
    // records that a blank or comma still ends it.
    bool bare = false;
    while (position < line.size() && line[position] == ' ') ++position;
    for (; position < line.size(); ++position) {
        const char c = line[position];
        if (c == '\'') {
            // Inside quotes a doubled apostrophe stands for one; a single one opens or closes the
            // quotes without ending the argument. So 'a'#13'b' is read as one argument of three
            // characters.
            if (quoted && position + 1 < line.size() && line[position + 1] == '\'') {
                out += '\'';
                ++position;
            } else {
                quoted = !quoted;
            }
        } else if (c == ',' || c == ' ') {
            if (!quoted || bare) break;
            out += c;
        } else if (c == '^' && !quoted) {
            // The letters from A on become the codes from 1 on, in either case: ^M is 77 - 64 =
            // 13.
            if (++position < line.size()) out += static_cast<char>(core::UpCase(line[position]) - 64);
        } else if (c == '#' && !quoted) {
            std::string digits;
            // The first character after # is taken whatever it is, and only digits after that. If
            // it is no digit, or nothing follows, the code is 0.
            if (position + 1 < line.size()) digits += line[++position];
            while (position + 1 < line.size() && line[position + 1] >= '0' && line[position + 1] <= '9') {
                digits += line[++position];
            }
            int code = 0;
            for (const char digit : digits) {
                if (digit < '0' || digit > '9') {
                    code = 0;
                    break;
                }
                code = (code * 10 + (digit - '0')) & 0xFFFF;
            }
            // Only the low byte is kept: #300 gives 44.
            out += static_cast<char>(code & 0xFF);
        } else {
            out += c;
            if (!quoted) quoted = bare = true;
        }
    }
    // Steps over the delimiter. At the end of the line this puts the position beyond it, where a
    // further call finds nothing and returns an empty string.
    ++position;
    return out;
}

std::uint16_t LookupCommandName(std::string_view text) {
    std::string_view name = Trimmed(text);
    // One comma at the end is dropped, so that "Tab," still finds its command.
    if (!name.empty() && name.back() == ',') name = Trimmed(name.substr(0, name.size() - 1));
    // Upper case on both sides makes the comparison ignore case; the whole name must match, not
    // just its beginning.
    const std::string wanted = core::UpStrCopy(name.substr(0, kNameLength));
    for (const CommandName& entry : kCommandNames) {
        if (core::UpStrCopy(entry.name) == wanted) return entry.command;
    }
    // No name matched, so the text has to be a decimal number with an optional minus. Any other
    // character gives 0, as does a lone "-".
    int value = 0;
    bool negative = false;
    std::size_t index = 0;
    if (!wanted.empty() && wanted[0] == '-') negative = true, index = 1;
    if (index >= wanted.size()) return 0;
    for (; index < wanted.size(); ++index) {
        if (wanted[index] < '0' || wanted[index] > '9') return 0;
        // Masking at each digit keeps the value within 16 bits however many digits there are:
        // 65537 ends up as 1.
        value = (value * 10 + (wanted[index] - '0')) & 0xFFFF;
    }
    return static_cast<std::uint16_t>(negative ? -value : value);
}

std::optional<TEditorMacro> ParseMacroLines(std::string name, const std::vector<std::string>& lines) {
    TEditorMacro macro{name.empty() ? "0" : std::move(name), {}};
    for (const std::string& raw : lines) {
        std::string_view line = Trimmed(raw);
        if (line.empty() || line.front() == ';') continue;
        // The beginning of the line decides, so whatever follows the word is ignored. The lines
        // after it are not looked at.
        if (core::StartsWithNoCase(line, "ENDMACRO")) break;
        std::size_t position = 0;
        if (TakeKeyword(line, "PRINT ")) {
            // The text is read in a statement of its own because both reads move `position`, and
            // the count stands second.
            std::string text = ReadMacroArgument(line, position);
            macro.steps.push_back(MacroText{std::move(text), Number(ReadMacroArgument(line, position))});
        } else if (TakeKeyword(line, "GOTOXY ")) {
            // A missing coordinate is stored as 0, not as the -1 that keeps the cursor's: "GOTOXY
            // 5" becomes {5, 0}.
            const int x = Number(ReadMacroArgument(line, position));
            macro.steps.push_back(MacroGoto{x, Number(ReadMacroArgument(line, position))});
        } else if (TakeKeyword(line, "GOTOX ")) {
            macro.steps.push_back(MacroGoto{Number(ReadMacroArgument(line, position)), -1});
        } else if (TakeKeyword(line, "GOTOY ")) {
            macro.steps.push_back(MacroGoto{-1, Number(ReadMacroArgument(line, position))});
        } else if (TakeKeyword(line, "GOTO ") || TakeKeyword(line, "MARK ")) {
            // TakeKeyword has already cut the word off `line`, so `raw` has to tell MARK from
            // GOTO.
            const bool store = core::StartsWithNoCase(Trimmed(raw), "MARK");
            // Numbers outside the bookmarks go to the nearest one: 0 or an unreadable argument
            // becomes 1, and 12 becomes 9. Mark 0, the place before the last move, thus stays out
            // of reach.
            const int mark = std::clamp(Number(ReadMacroArgument(line, position)), 1, kLastBookmark);
            macro.steps.push_back(MacroMark{mark, store});
        } else if (const std::uint16_t command = LookupCommandName(ReadMacroArgument(line, position));
                   static_cast<std::int16_t>(command) > 0) {
            macro.steps.push_back(MacroCommand{command, Number(ReadMacroArgument(line, position))});
        }
    }
    if (macro.steps.empty()) return std::nullopt;
    return macro;
}

std::optional<TEditorMacro> ParseMacro(std::string name, core::TTextReader& reader) {
    std::vector<std::string> lines;
    for (std::string line; reader.ReadLn(line);) {
        lines.push_back(line);
        // The ending line is consumed before the loop stops, which leaves the reader behind the
        // block.
        if (core::StartsWithNoCase(Trimmed(line), "ENDMACRO")) break;
    }
    return ParseMacroLines(std::move(name), lines);
}

}  // namespace editor
