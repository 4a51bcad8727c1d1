#pragma once

#include <concepts>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <variant>

#include "tui/resources/ids.h"

namespace tui {

// A number, a character or a text to put into a format. It only borrows a text.
struct FormatArg {
    template <std::integral Integer>
    FormatArg(Integer number) : value(static_cast<std::int64_t>(number)) {}
    FormatArg(char character) : value(character) {}
    FormatArg(std::string_view text) : value(text) {}
    FormatArg(const std::string& text) : value(std::string_view(text)) {}
    FormatArg(const char* text) : value(std::string_view(text)) {}

    std::variant<std::int64_t, char, std::string_view> value;
};

using FormatArgs = std::initializer_list<FormatArg>;

// Fills in "%s", "%d", "%x" and "%c". Between the sign and the letter may stand "-" to align left, and a width, to
// which a text is padded (with zeros if the width begins with one) or cut. "%2#" goes on with argument 2, counted from
// 0, and "%%" is the sign itself. A missing argument is empty, and one of another kind is written as what it is.
std::string FormatStr(std::string_view format, FormatArgs args);
// Without arguments the format is plain text.
std::string FormatStrEx(std::string_view format, FormatArgs args);

// A language string with its arguments filled in: `Format(Text::Copied, count, name)`.
std::string Format(TextId format, FormatArgs args);
template <class... Args>
std::string Format(TextId format, const Args&... args) {
    return Format(format, FormatArgs{args...});
}

// A file name or path, shortened to a width if it is longer.
std::string FitName(std::string_view name, int width);

std::string FormatWithName(std::string_view format, std::string_view name, int width);
std::string FormatWithText(std::string_view format, std::string_view text);
// The name is shortened to 40 columns.
std::string GetStringWithName(TextId format, std::string_view name);
std::string GetStringWithText(TextId format, std::string_view text);

}  // namespace tui
