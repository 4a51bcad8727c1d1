#pragma once

#include <string>
#include <string_view>

#include "host/process/shell_syntax.h"
#include "host/result.h"

// Commands for the POSIX shell. In the program a command is cp866 text, fit to be shown, edited and kept in a history,
// in which a name's escapes stand as they do everywhere. Only the script writer turns it into the host's bytes.

namespace host {

// Composes a command of one or more lines from what the user wrote and what the program puts in. Whatever is put in
// is escaped for the place where it lands, so `cp NAME x`, `cp 'NAME' x` and `cp "NAME" x` all copy that one file.
class ShellText {
public:
    // Shell syntax, taken as it is.
    void Append(std::string_view text);

    // A file's name or a part of it. One that begins a word with "-" gets "./".
    void AppendName(std::string_view name);
    // The same for names parted by "\" or "/": a relative path, or one that ShellPath gave.
    void AppendNames(std::string_view names);
    // A DOS path, as the host's absolute one. Fails on a drive that other programs cannot reach.
    Status AppendPath(std::string_view path);
    // Any other text that must not be read as syntax, such as a description.
    void AppendValue(std::string_view value);

    // The value of a variable or a numbered parameter. Outside quotes the shell may be left to split it into words.
    void AppendVariable(std::string_view name, bool mayBeSplit = false);

    const std::string& Text() const { return text_; }

private:
    void AppendLiteral(std::string_view escapedText);
    void AppendQuoted(char c);
    void CutOffPreviousText();

    std::string text_;
    ShellSyntax syntax_;
};

// One name or relative path as a word of a command: what a panel puts into the command line.
std::string ShellWord(std::string_view names);

// The host's absolute path, unquoted and in the program's text: "/home/me/" for "H:\". A final separator stays.
Result<std::string> ShellPath(std::string_view path);

}  // namespace host
