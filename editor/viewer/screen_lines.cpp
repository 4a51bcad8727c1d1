#include "editor/viewer/screen_lines.h"

#include <algorithm>

#include "core/text/strings.h"

namespace editor {
namespace {

constexpr std::uint8_t kCr = 0x0D;
constexpr std::uint8_t kLf = 0x0A;
constexpr std::uint8_t kTab = 0x09;

bool IsLineEnd(std::uint8_t byte) { return byte == kCr || byte == kLf; }

// The bytes of the line end at `at`: two for CR LF and LF CR, else one.
int LineEndLength(std::span<const std::uint8_t> bytes, int at) {
    const std::size_t after = static_cast<std::size_t>(at) + 1;
    return after < bytes.size() && IsLineEnd(bytes[after]) && bytes[after] != bytes[at] ? 2 : 1;
}

// The start of the physical line that holds `at`, which is no line end: just past the nearest line end before it.
int PhysicalLineStart(std::span<const std::uint8_t> bytes, int at) {
    while (at > 0 && !IsLineEnd(bytes[static_cast<std::size_t>(at) - 1])) --at;
    return at;
}

}  // namespace

ScreenLine MeasureScreenLine(std::span<const std::uint8_t> bytes, int start, const LineRules& rules) {
    const int size = static_cast<int>(bytes.size());
    int length = 0;
    int surplus = 0;
    bool full = false;
    while (start + length < size) {
        if (length > rules.width - surplus) {
            full = true;
            break;
        }
        const std::uint8_t byte = bytes[static_cast<std::size_t>(start + length)];
        if (IsLineEnd(byte)) {
            return {start, length, start + length + LineEndLength(bytes, start + length)};
        }
        if (length >= rules.width - surplus) {
            full = true;
            break;
        }
        if (byte == kTab) surplus += rules.tabWeight;
        ++length;
    }
    if (full && rules.wrap == WrapMode::Words) {
        // Cut after the last separator, but never before the line's first byte.
        for (int index = length - 1; index >= 1; --index) {
            if (core::IsWordSeparator(static_cast<char>(bytes[static_cast<std::size_t>(start + index)]))) {
                length = index + 1;
                break;
            }
        }
    }
    return {start, length, start + length};
}

std::vector<int> ScreenLinesAbove(std::span<const std::uint8_t> bytes, int top, const LineRules& rules) {
    top = std::min(top, static_cast<int>(bytes.size()));
    if (top <= 0) return {};
    int last = top - 1;
    if (IsLineEnd(bytes[static_cast<std::size_t>(last)])) {
        // Which bytes of a run of line ends pair up shows only when the run is read from its start.
        int run = last;
        while (run > 0 && IsLineEnd(bytes[static_cast<std::size_t>(run) - 1])) --run;
        int unit = run;
        int unitStart = run;
        while (unit < top) {
            unitStart = unit;
            unit += LineEndLength(bytes, unit);
        }
        // A line end after the first of its run ends an empty line of its own.
        if (unitStart > run || run == 0) return {unitStart};
        last = run - 1;
    }
    // Measure the physical line from its start, so that wrapping cuts it as it did on the way down.
    std::vector<int> starts{PhysicalLineStart(bytes, last)};
    for (;;) {
        const ScreenLine line = MeasureScreenLine(bytes, starts.back(), rules);
        if (line.next >= top || line.next <= starts.back()) return starts;
        starts.push_back(line.next);
    }
}

int ScreenLineAbove(std::span<const std::uint8_t> bytes, int top, const LineRules& rules) {
    const std::vector<int> starts = ScreenLinesAbove(bytes, top, rules);
    return starts.empty() ? 0 : starts.back();
}

}  // namespace editor
