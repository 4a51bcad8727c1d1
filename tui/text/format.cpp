/*
 * Expands "%" directives, and builds language strings and shortened names on top of that.
 * `FormatStr` copies the plain stretches, lets `ParseDirective` take each directive off the front
 * of the format, and passes the argument through `Render` and then `Align`. The functions after it
 * are thin layers that fetch a format by number or fit a name first. Since arguments only borrow
 * their texts, temporaries must last until the formatting call returns.
 */
#include "tui/text/format.h"

#include <algorithm>
#include <utility>

#include "core/files/name_column.h"
#include "core/text/letter_case.h"
#include "core/text/numbers.h"
#include "core/text/strings.h"
#include "host/files/drives.h"
#include "tui/resources/strings.h"

namespace tui {
namespace {

constexpr std::size_t kWidthModulus = 256;
constexpr int kNameWidth = 40;

struct Directive {
    bool leftAligned = false;
    char fill = ' ';
    std::size_t width = 0;
    char type = 0;
};

// Takes what follows a "%" off the format.
Directive ParseDirective(std::string_view& format) {
    Directive directive;
    directive.leftAligned = format.starts_with('-');
    if (directive.leftAligned) format.remove_prefix(1);
    if (format.starts_with('0')) directive.fill = '0';
    for (; !format.empty() && core::IsDigit(format.front()); format.remove_prefix(1)) {
        // Reduced at each digit, so a long run of digits cannot overflow: 300 goes 3, 30, 44, and
        // 256 ends as 0, which `Align` takes as no width.
        directive.width = (directive.width * 10 + static_cast<std::size_t>(format.front() - '0')) % kWidthModulus;
    }
    if (!format.empty()) {
        directive.type = core::LowCase(format.front());
        format.remove_prefix(1);
    }
    return directive;
}

// The argument's own kind outranks the letter: a text comes back as it is even for "%d", the
// character 'A' gives 65 for "%d", and a number under "%s" is written in decimal.
std::string Render(const FormatArg& arg, char type) {
    if (const auto* text = std::get_if<std::string_view>(&arg.value)) return std::string(*text);
    const auto* character = std::get_if<char>(&arg.value);
    const std::int64_t number = character ? static_cast<std::uint8_t>(*character) : std::get<std::int64_t>(arg.value);
    if (type == 'c' || (type == 's' && character)) return std::string(1, static_cast<char>(number));
    if (type != 'x') return std::to_string(number);
    // A negative number shows in 32 bits where those hold it.
    const bool narrow = std::in_range<std::int32_t>(number);
    return core::HexStr(narrow ? static_cast<std::uint32_t>(number) : static_cast<std::uint64_t>(number), 1);
}

std::string Align(std::string text, const Directive& directive) {
    const std::size_t width = directive.width;
    if (width == 0) return text;
    if (directive.leftAligned) {
        text.resize(width, directive.fill);
        return text;
    }
    // Right alignment cuts on the left and keeps the end: 12345 in width 3 gives 345, where left
    // alignment gives 123.
    if (text.size() > width) return text.substr(text.size() - width);
    return std::string(width - text.size(), directive.fill) + text;
}

}  // namespace

std::string FormatStr(std::string_view format, FormatArgs args) {
    std::string result;
    std::size_t next = 0;
    for (std::size_t sign; (sign = format.find('%')) != std::string_view::npos;) {
        result += format.substr(0, sign);
        format.remove_prefix(sign + 1);
        const Directive directive = ParseDirective(format);
        switch (directive.type) {
            case '%': result += '%'; break;
            // The digits are an argument index here. Leaving before the increment lets the next
            // directive use that very argument.
            case '#': next = directive.width; break;
            case 'c':
            case 'd':
            case 's':
            case 'x':
                // A missing argument still goes through `Align`, so "%5s" then gives five blanks.
                result += Align(next < args.size() ? Render(args.begin()[next], directive.type) : "", directive);
                [[fallthrough]];
            // An unknown letter writes nothing but uses up an argument.
            default: ++next;
        }
    }
    return result += format;
}

std::string FormatStrEx(std::string_view format, FormatArgs args) {
    return args.size() == 0 ? std::string(format) : FormatStr(format, args);
}

std::string Format(TextId format, FormatArgs args) { return FormatStrEx(GetString(format), args); }

std::string FitName(std::string_view name, int width) {
    const std::string shown = host::ShownPath(name);
    // A plain comparison would turn a negative width into a huge unsigned number, and the name
    // would pass unshortened.
    if (std::cmp_less_equal(shown.size(), width)) return shown;
    return width > 0 ? core::FormatNameColumn(shown, width) : std::string();
}

std::string FormatWithName(std::string_view format, std::string_view name, int width) {
    return FormatStr(format, {FitName(name, width)});
}

std::string FormatWithText(std::string_view format, std::string_view text) { return FormatStr(format, {text}); }

std::string GetStringWithName(TextId format, std::string_view name) {
    return FormatWithName(GetString(format), name, kNameWidth);
}

std::string GetStringWithText(TextId format, std::string_view text) { return FormatWithText(GetString(format), text); }

}  // namespace tui
