/*
 * Turns command text in the program's character set into shell source. A Writer eats the text
 * piece by piece: parameters become variable references, escapes become raw bytes or variables,
 * and the rest becomes UTF-8. The variables it needs pile up in a set, and Script puts their
 * definitions in front, so it has to be asked after the last Write. A batch sends all its lines
 * through one Writer, which lets a quotation run on over a line's end.
 */
#include "host/process/script_writer.h"

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <set>

#include "host/process/shell_text.h"
#include "host/text/cp866.h"
#include "host/text/names.h"

namespace host {
namespace {

std::string VariableFor(char c) { return "qv_" + std::to_string(static_cast<int>(c)); }

std::string Definitions(const std::set<char>& characters) {
    std::string text;
    // A space, code 32, gives `qv_32=' '; `. An apostrophe cannot stand between single quotes, so
    // it gives `qv_39=\'; ` instead.
    for (char c : characters)
        text += VariableFor(c) + (c == '\'' ? std::string("=\\'") : std::string{'=', '\'', c, '\''}) + "; ";
    return text;
}

// The bytes of an escape. The letter before it keeps an escaped dot from being taken for a whole name.
std::string BytesOf(std::string_view escape) { return ToHostName("x" + std::string(escape)).substr(1); }

bool StartsWithVerb(std::string_view line, std::string_view verb) {
    // Only the line's side is lowered, so the verb has to be passed in lower case.
    const auto same = [](char ours, char theirs) { return ours == std::tolower(static_cast<std::uint8_t>(theirs)); };
    return line.size() >= verb.size() && std::equal(verb.begin(), verb.end(), line.begin(), same);
}

std::string TranslateVerb(std::string_view line) {
    constexpr std::string_view kEchoOff = "@echo off";
    constexpr std::string_view kDelete = "@del ";
    if (StartsWithVerb(line, kEchoOff) && line.size() == kEchoOff.size()) return {};
    // "@DEL a.txt" becomes "rm -f -- a.txt". The "--" keeps a name with a leading "-" from being
    // read as an option, and "-f" keeps a missing file from counting as a failure.
    if (StartsWithVerb(line, kDelete)) return "rm -f -- " + std::string(line.substr(kDelete.size()));
    return std::string(line.substr(line.starts_with('@') ? 1 : 0));
}

bool IsParameter(std::string_view text) {
    return text.size() >= 2 && text[0] == '%' && text[1] >= '1' && text[1] <= '3';
}

class Writer {
public:
    explicit Writer(bool hasParameters) : hasParameters_(hasParameters) {}

    void Write(std::string_view text) {
        while (!text.empty()) text.remove_prefix(WriteFirst(text));
    }

    std::string Script() const { return Definitions(escaped_) + script_.Text(); }

private:
    std::size_t WriteFirst(std::string_view text) {
        if (hasParameters_ && IsParameter(text)) {
            script_.AppendVariable(text.substr(1, 1), text[1] == '3');
            return 2;
        }
        // "%%1" does not pass the test above, because its second character is "%". It puts out
        // "%1" and uses up three characters.
        if (hasParameters_ && text[0] == '%' && IsParameter(text.substr(1))) {
            script_.Append(text.substr(1, 2));
            return 3;
        }
        const std::string_view character = text.substr(0, CharLength(text));
        // A character longer than one byte is an escape. A plain zero byte is dropped but still
        // counted, so that Write moves on.
        if (character.size() > 1) {
            WriteEscape(BytesOf(character));
        } else if (character[0] != '\0') {
            script_.Append(TextToUtf8(character));
        }
        return character.size();
    }

    // Beyond ASCII the shell has no syntax.
    void WriteEscape(const std::string& bytes) {
        // A byte such as a newline, code 10, goes in as a reference to `qv_10`, because the shell
        // does not parse a variable's value as syntax.
        if (static_cast<std::uint8_t>(bytes[0]) >= 0x80) return script_.Append(bytes);
        escaped_.insert(bytes[0]);
        script_.AppendVariable(VariableFor(bytes[0]));
    }

    bool hasParameters_;
    ShellText script_;
    std::set<char> escaped_;
};

}  // namespace

std::string CommandToScript(std::string_view command) {
    Writer writer(false);
    writer.Write(command);
    return writer.Script();
}

std::string BatchToScript(std::string_view batch) {
    Writer writer(true);
    while (!batch.empty()) {
        // A last line without a newline ends at the end of the text, and the same clamp below then
        // leaves the batch empty.
        const std::size_t end = std::min(batch.find('\n'), batch.size());
        std::string_view line = batch.substr(0, end);
        if (line.ends_with('\r')) line.remove_suffix(1);
        writer.Write(TranslateVerb(line) + '\n');
        batch.remove_prefix(std::min(end + 1, batch.size()));
    }
    return writer.Script();
}

}  // namespace host
