#include "core/clipboard/clipboard.h"

#include <algorithm>
#include <span>
#include <string_view>
#include <utility>

#include "host/terminal/terminal.h"

namespace core {
namespace {

constexpr std::size_t kLongestStoredLine = 255;
constexpr std::size_t kLongestPastedLine = 250;
constexpr std::size_t kBreakAtBlankFrom = 200;

// Only the last empty string is the end mark; the others are lines. A string that is cut off is left out.
ClipLines ParseStream(std::string_view stream) {
    ClipLines lines;
    while (!stream.empty() && stream != std::string_view("", 1)) {
        const std::size_t length = static_cast<std::uint8_t>(stream.front());
        if (length >= stream.size()) break;
        lines.emplace_back(stream.substr(1, length));
        stream.remove_prefix(1 + length);
    }
    return lines;
}

// The newest lines that fit the size with their length bytes and the end mark, but one at least.
std::span<const std::string> TrimClipboardStream(const ClipLines& lines, std::int64_t maxSize) {
    std::size_t kept = 0;
    for (std::int64_t size = 1; kept < lines.size(); ++kept) {
        size += 1 + std::ssize(lines[lines.size() - 1 - kept]);
        if (size > maxSize && kept > 0) break;
    }
    return std::span(lines).last(kept);
}

std::string JoinLines(const ClipLines& lines) {
    std::string text;
    for (const std::string& line : lines) text.append(line).append("\r\n");
    ZerosToBlanks(text);
    return text;
}

ClipLines SplitLines(std::string_view text) {
    ClipLines lines;
    std::string line;
    bool justBroken = false;
    for (char c : text.substr(0, text.find('\0'))) {
        if (c == '\r') continue;
        if (c != '\n') line += c;
        const bool full = line.size() >= kLongestPastedLine || (line.size() >= kBreakAtBlankFrom && c == ' ');
        if (full || (c == '\n' && !justBroken)) lines.push_back(std::exchange(line, {}));
        justBroken = full;
    }
    if (!line.empty()) lines.push_back(std::move(line));
    return lines;
}

}  // namespace

Clipboard& TheClipboard() {
    static Clipboard clipboard;
    return clipboard;
}

void CopyLinesToClipboard(const ClipLines& lines) {
    Clipboard& clipboard = TheClipboard();
    ClipLines all = ParseStream(clipboard.stream);
    for (const std::string& line : lines) {
        for (std::size_t at = 0; at == 0 || at < line.size(); at += kLongestStoredLine) {
            all.push_back(line.substr(at, kLongestStoredLine));
        }
    }
    // Built apart, so that a stream too large for memory leaves the one held before as it was.
    std::string stream;
    for (const std::string& line : TrimClipboardStream(all, clipboard.maxClipboardSize)) {
        stream.append(1, static_cast<char>(line.size())).append(line);
    }
    stream += '\0';
    clipboard.stream = std::move(stream);
}

ClipLines ClipboardStreamToLines() {
    const Clipboard& clipboard = TheClipboard();
    // A stream saved under a larger limit gives what the next copy would keep of it: its newest lines.
    const ClipLines lines = ParseStream(clipboard.stream);
    const std::span<const std::string> kept = TrimClipboardStream(lines, clipboard.maxClipboardSize);
    return {kept.begin(), kept.end()};
}

void ReplaceClipboardStream(const ClipLines& lines) {
    ClipboardStream().clear();
    CopyLinesToClipboard(lines);
}

bool CollectionToWinClipboard(const ClipLines& lines) {
    if (lines.empty()) return false;
    host::TheTerminal().SetClipboard(JoinLines(lines));
    return true;
}

void CopyClipboardToWindows() { CollectionToWinClipboard(ClipboardLines()); }

bool WinClipboardHasText() { return !host::TheTerminal().Clipboard().empty(); }

bool WinClipboardToLines(ClipLines& lines, bool addToStream) {
    const std::string& text = host::TheTerminal().Clipboard();
    if (text.empty()) return false;
    // Our own copy has come back. Splitting it would break its long lines.
    if (text == JoinLines(lines)) return true;

    ClipLines pasted = SplitLines(text);
    if (pasted.empty()) return false;
    if (addToStream) {
        const auto firstNew = std::mismatch(pasted.begin(), pasted.end(), lines.begin(), lines.end()).first;
        CopyLinesToClipboard({firstNew, pasted.end()});
    }
    lines = std::move(pasted);
    return true;
}

void PasteFromWindows(bool addToStream) { WinClipboardToLines(ClipboardLines(), addToStream); }

void ZerosToBlanks(std::string& text) { std::replace(text.begin(), text.end(), '\0', ' '); }

}  // namespace core
