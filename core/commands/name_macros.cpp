/*
 * Replaces macros in a command by parts of two file names, scanning from left to right. Other text
 * is appended one character at a time, and values are appended apart from the scan, so a "%1"
 * inside a file name stays as it is. The first value that fails ends the expansion with its error.
 */
#include "core/commands/name_macros.h"

#include "core/files/paths.h"
#include "host/process/shell_text.h"

namespace core {
namespace {

// The values run from '1' to '6' without a gap, because a character of the command is cast
// straight to this type.
enum class Macro : char { FileName = '1', Directory, Name, Extension, BareDirectory, Drive };

bool IsMacroDigit(char c) { return c >= static_cast<char>(Macro::FileName) && c <= static_cast<char>(Macro::Drive); }

host::Result<std::string> HostDirectory(std::string_view directory, bool withSeparator) {
    if (directory.empty()) return std::string();
    host::Result<std::string> path = host::ShellPath(directory);
    if (!path) return path;
    if (path->ends_with('/')) path->pop_back();
    // The root "/" is empty by now, so it gets its slash back even when no separator is wanted.
    if (withSeparator || path->empty()) path->push_back('/');
    return path;
}

host::Result<std::string> ValueOf(Macro macro, std::string_view file) {
    const auto [dir, name, ext] = SplitPath(file);
    switch (macro) {
        case Macro::FileName: return name + ext;
        case Macro::Name: return name;
        case Macro::Extension: return ext;
        case Macro::Directory: return HostDirectory(dir, true);
        case Macro::BareDirectory: return HostDirectory(dir, false);
        case Macro::Drive: return HostDirectory(HasDrive(dir) ? GetRootPath(dir) : "", false);
    }
    return std::string();
}

}  // namespace

host::Result<std::string> ExpandNameMacros(std::string_view command, std::string_view file1, std::string_view file2) {
    host::ShellText text;
    while (!command.empty()) {
        if (command.size() < 2 || command[0] != '%' || !IsMacroDigit(command[1])) {
            text.Append(command.substr(0, 1));
            command.remove_prefix(command.starts_with("%%") ? 2 : 1);
            continue;
        }
        // "%12" is the second file's directory, but "%17" is the first file's name and then a "7".
        const bool second = command.size() > 2 && command[1] == '1' && IsMacroDigit(command[2]);
        const std::size_t length = second ? 3 : 2;
        const host::Result<std::string> value = ValueOf(Macro{command[length - 1]}, second ? file2 : file1);
        if (!value) return value;
        text.AppendName(*value);
        command.remove_prefix(length);
    }
    return text.Text();
}

}  // namespace core
