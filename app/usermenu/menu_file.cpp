/*
 * Parses the lines of the user's menu and command block files. ReadTextLines or ReadMenuLines
 * loads them first, and the other functions work on that vector alone. ReadMenuItems lists the
 * headers, and ReadMenuBlock later uses an item's line number to collect what follows, so both
 * need the same unchanged lines. FindCommandBlock does both steps in one pass.
 */
#include "app/usermenu/menu_file.h"

#include "core/files/text_reader.h"
#include "core/text/numbers.h"
#include "core/text/strings.h"
#include "host/text/cp866.h"

namespace app {
namespace {

using namespace core;

constexpr std::size_t kMaxMenuLabel = 30;
constexpr int kLastFunctionKey = 12;
constexpr std::string_view kSessionPrefixes = "[]><";

std::string Trimmed(std::string_view line) {
    const std::size_t first = line.find_first_not_of(" \t");
    if (first == std::string_view::npos) return {};
    const std::size_t last = line.find_last_not_of(" \t");
    return std::string(line.substr(first, last - first + 1));
}

host::Key FunctionKey(int number) {
    // The number must be within 1 to 12, since the index is not checked here; HotKeyOf tests it
    // first.
    constexpr std::array kKeys{host::Key::F1, host::Key::F2,  host::Key::F3,  host::Key::F4,
                               host::Key::F5, host::Key::F6,  host::Key::F7,  host::Key::F8,
                               host::Key::F9, host::Key::F10, host::Key::F11, host::Key::F12};
    return kKeys[static_cast<std::size_t>(number - 1)];
}

// "F3 Compile" gives F3.
host::Key HotKeyOf(std::string_view title) {
    if (title.size() < 3 || (title[0] != 'F' && title[0] != 'f')) return host::Key::None;
    const std::size_t blank = title.find(' ');
    // A key needs a blank after it and a digit before that blank: "F3" alone and "F Run" give
    // none.
    if (blank == std::string_view::npos || blank < 2) return host::Key::None;
    const std::string_view digits = title.substr(1, blank - 1);
    if (digits.find_first_not_of("0123456789") != std::string_view::npos || digits.size() > 2) return host::Key::None;
    const int number = StrToInt(digits);
    return number >= 1 && number <= kLastFunctionKey ? FunctionKey(number) : host::Key::None;
}

bool IsHeader(std::string_view line) { return !line.empty() && line.front() == '>'; }

void TakeLine(MenuBlock& block, const std::string& line, std::size_t labelLimit) {
    // The longer mark is tested first, as "<=" lines also begin with "<" and would otherwise
    // become labels.
    if (line.starts_with("<=")) {
        block.defaultText = line.substr(2);
    } else if (line.starts_with("<")) {
        block.label = TrimCopy(line.substr(1)).substr(0, labelLimit);
        block.asksParameter = true;
    } else {
        if (line.find("%3") != std::string::npos) block.asksParameter = true;
        block.commands.push_back(line);
    }
}

}  // namespace

std::optional<std::vector<std::string>> ReadTextLines(std::string_view path) {
    auto reader = TTextReader::Open(path);
    if (!reader) return std::nullopt;
    std::vector<std::string> lines;
    std::string line;
    while (reader->ReadLn(line)) lines.push_back(host::TextFromUtf8(line));
    // A read error discards the lines read so far, so that part of a file is not taken for the
    // whole.
    if (reader->Error() != DosError::None) return std::nullopt;
    return lines;
}

std::optional<std::vector<std::string>> ReadMenuLines(std::string_view path) {
    auto lines = ReadTextLines(path);
    if (lines) {
        for (std::string& line : *lines) line = Trimmed(line);
    }
    return lines;
}

std::vector<UserMenuItem> ReadMenuItems(const std::vector<std::string>& lines) {
    std::vector<UserMenuItem> items;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        std::string_view header = lines[i];
        if (!IsHeader(header)) continue;
        header.remove_prefix(1);
        const bool loaderOption = header.starts_with('>');
        if (loaderOption) header.remove_prefix(1);
        const std::size_t blank = header.find(' ');
        const std::string_view digits = header.substr(0, blank);
        // A header without a plain number makes no item, yet it still ends the block before it,
        // because ReadMenuBlock stops at any line that begins with ">".
        if (digits.empty() || digits.find_first_not_of("0123456789") != std::string_view::npos) continue;
        const int level = StrToInt(digits);
        if (level <= 0) continue;
        const std::string title = blank == std::string_view::npos ? "" : std::string(header.substr(blank + 1));
        // The line is counted from 1, so it is also the index of the first line after the header,
        // where ReadMenuBlock starts: a header at index 4 gets 5.
        items.push_back({.title = title,
                         .level = level,
                         .line = static_cast<int>(i) + 1,
                         .loaderOption = loaderOption,
                         .hotKey = HotKeyOf(title)});
    }
    return items;
}

MenuBlock ReadMenuBlock(const std::vector<std::string>& lines, const UserMenuItem& item) {
    MenuBlock block;
    for (auto i = static_cast<std::size_t>(item.line); i < lines.size() && !IsHeader(lines[i]); ++i) {
        TakeLine(block, lines[i], kMaxMenuLabel);
    }
    return block;
}

std::optional<CommandBlock> FindCommandBlock(const std::vector<std::string>& lines, int number) {
    std::optional<CommandBlock> found;
    for (const std::string& whole : lines) {
        // The comment is cut off before trimming, so that the blanks in front of ";" go too: "dir
        // ; list" becomes "dir".
        const std::string line = Trimmed(whole.substr(0, whole.find(';')));
        if (IsHeader(line)) {
            // The next header ends the block, so the first of two blocks with the same number
            // wins.
            if (found) break;
            std::string_view header = std::string_view(line).substr(1);
            char prefix = '\0';
            // The first ">" is gone by now, so ">>5" has the prefix ">" and ">5" has none.
            if (!header.empty() && kSessionPrefixes.find(header.front()) != std::string_view::npos) {
                prefix = header.front();
                header.remove_prefix(1);
            }
            const std::string digits = TrimCopy(header);
            const bool matches = !digits.empty() && digits.find_first_not_of("0123456789") == std::string::npos &&
                                 StrToInt(digits) == number;
            if (matches) found = CommandBlock{.sessionPrefix = prefix};
        } else if (found && !whole.starts_with(';')) {
            // Empty lines are kept as empty commands, and npos leaves the label at its full
            // length.
            TakeLine(found->block, line, std::string::npos);
        }
    }
    return found;
}

}  // namespace app
