/*
 * Composes shell text while a ShellSyntax reads along, so that whatever is put in can be quoted
 * for the spot where it lands. Names, paths and values are first brought into escaped form and
 * then meet in AppendLiteral, which writes each character plain, quoted or as an escape. The text
 * and the syntax state have to advance together: Append does both, and only AppendVariable writes
 * past it.
 */
#include "host/process/shell_text.h"

#include <algorithm>
#include <cctype>
#include <cstdint>

#include "host/files/drives.h"
#include "host/text/names.h"

namespace host {
namespace {

constexpr std::string_view kSpecialInDoubleQuotes = "$`\"\\";

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

bool IsHarmless(char c) {
    const auto code = static_cast<std::uint8_t>(c);
    return code >= 0x80 || std::isalnum(code) || std::string_view("_./+-:@").find(c) != std::string_view::npos;
}

bool IsControl(char c) { return static_cast<std::uint8_t>(c) < ' ' || c == '\x7F'; }

std::string EscapeOf(char c) {
    constexpr std::string_view kDigits = "0123456789ABCDEF";
    const auto code = static_cast<std::uint8_t>(c);
    // A newline, 0x0A, gives the mark followed by "0A".
    return {kEscapeMark, kDigits[code >> 4], kDigits[code & 0xF]};
}

}  // namespace

void ShellText::Append(std::string_view text) {
    text_ += text;
    syntax_.Feed(text);
}

void ShellText::AppendName(std::string_view name) {
    if (name.starts_with('-') && syntax_.AtWordStart()) Append("./");
    AppendLiteral(name);
}

void ShellText::AppendNames(std::string_view names) {
    std::string hostForm(names);
    // A backslash would be quoted as an ordinary character later on, so separators have to change
    // before the name is appended.
    std::replace(hostForm.begin(), hostForm.end(), '\\', '/');
    AppendName(hostForm);
}

Status ShellText::AppendPath(std::string_view path) {
    const auto hostForm = ShellPath(path);
    // On failure nothing is appended, and the caller gets the error.
    if (hostForm) AppendLiteral(*hostForm);
    return hostForm.Error();
}

void ShellText::AppendValue(std::string_view value) {
    std::string escaped;
    // A mark in a plain value starts no escape. Left as it is, it could be read as one together
    // with the characters after it.
    for (char c : value) escaped += c == kEscapeMark ? ToProgramName("¤") : std::string(1, c);
    AppendLiteral(escaped);
}

void ShellText::AppendVariable(std::string_view name, bool mayBeSplit) {
    CutOffPreviousText();
    const std::string reference = "${" + std::string(name) + "}";
    const Quoting context = syntax_.Context();
    const bool needsQuotes = context == Quoting::Single || (context == Quoting::Bare && !mayBeSplit);
    const std::string word = needsQuotes ? '"' + reference + '"' : reference;
    // Inside single quotes nothing is expanded, so the quotation is closed, the reference is put
    // in double quotes, and the quotation is opened again: `'"${1}"'`.
    text_ += context == Quoting::Single ? "'" + word + "'" : word;
    // The reference itself is not fed, since "${" would end certainty for the rest of the command.
    syntax_.Feed(".");  // To what follows, it is any part of a word.
}

void ShellText::AppendLiteral(std::string_view escapedText) {
    if (escapedText.empty()) return;
    CutOffPreviousText();

    // A number before ">" would name a descriptor.
    const bool isNumber = std::all_of(escapedText.begin(), escapedText.end(), IsDigit);
    // "2" put in before ">log" gives `\2>log`, where 2 is a word. Once certainty is gone the
    // backslash is left out, as in quotes it could become part of the text.
    if (isNumber && syntax_.AtWordStart() && syntax_.Context() == Quoting::Bare && syntax_.IsCertain()) Append("\\");

    for (char c : escapedText) {
        if (c == '\0') continue;  // No command can hold one.
        if (IsHarmless(c)) {
            Append({&c, 1});
        } else if (IsControl(c) || c == '%' || !syntax_.IsCertain()) {
            // An escape reaches the shell as a variable's value, which is never syntax, and "%" begins no macro.
            Append(EscapeOf(c));
        } else {
            AppendQuoted(c);
        }
    }
}

void ShellText::AppendQuoted(char c) {
    const Quoting context = syntax_.Context();
    // Ends the quotation, adds an escaped apostrophe and opens the quotation again.
    if (context == Quoting::Single && c == '\'') return Append("'\\''");
    // Within double quotes a backslash before any other character would stay in the word, so only
    // the special ones get it.
    if (context == Quoting::Bare ||
        (context == Quoting::Double && kSpecialInDoubleQuotes.find(c) != std::string::npos)) {
        Append("\\");
    }
    Append({&c, 1});
}

// Keeps a backslash or a variable at the end of the text from taking in what comes next.
void ShellText::CutOffPreviousText() {
    // The second backslash turns a trailing one into a literal backslash.
    if (syntax_.AfterBackslash()) Append("\\");
    // `$HOME` followed by "x" becomes `$HOME""x`. Inside double quotes the same pair closes the
    // quotation and opens it again, with the same effect.
    if (syntax_.InVariableName()) Append("\"\"");
}

std::string ShellWord(std::string_view names) {
    ShellText word;
    word.AppendNames(names);
    return word.Text();
}

Result<std::string> ShellPath(std::string_view path) {
    const auto hostPath = TheDrives().HostPathOf(path);
    if (!hostPath) return hostPath.Error();
    std::string text = ToProgramNames(*hostPath);
    std::replace(text.begin(), text.end(), '\\', '/');
    // The root already ends in "/", so it gets no second one.
    if (!path.empty() && IsSeparator(path.back()) && !text.ends_with('/')) text += '/';
    return text;
}

}  // namespace host
