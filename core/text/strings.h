#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// Trimming, filling and editing of text. A routine that takes a `std::string&` works in place, and its `Copy` twin
// returns the result. Trimming removes blanks and tabs. A negative width counts as 0.

namespace core {

void TrimRight(std::string& text);
void TrimLeft(std::string& text);
void DelSpaces(std::string& text);
[[nodiscard]] std::string TrimRightCopy(std::string_view text);
[[nodiscard]] std::string TrimLeftCopy(std::string_view text);
[[nodiscard]] std::string TrimCopy(std::string_view text);
[[nodiscard]] std::string DelSpacesCopy(std::string_view text);

[[nodiscard]] std::string FillStr(int length, char fill);
// Both leave a longer text as it is.
[[nodiscard]] std::string PadRight(std::string_view text, int width, char fill = ' ');
[[nodiscard]] std::string PadLeft(std::string_view text, int width, char fill = ' ');
// Exactly `width` characters: the text centred, or cut.
[[nodiscard]] std::string CenterStr(std::string_view text, int width);

// Replaces each occurrence once, from left to right; true when there was one.
bool ReplaceAll(std::string_view find, std::string_view replacement, std::string& text);
[[nodiscard]] std::string ReplaceAllCopy(std::string_view text, std::string_view find, std::string_view replacement);

// Wherever `doubled` begins outside double quotes, drops its first character: two blanks shrink every run of blanks.
void CollapseDoubles(std::string_view doubled, std::string& text);

// How often a character occurs after the first place.
int CharCountFrom2(char c, std::string_view text);
// The index of the last dot, or the length when there is none.
std::size_t LastDotPos(std::string_view text);

// Blanks, line ends and punctuation, but not ' _ ` ~.
bool IsWordSeparator(char c);

constexpr bool IsBlank(char c) { return c == ' ' || c == '\t'; }
constexpr bool IsDigit(char c) { return c >= '0' && c <= '9'; }

}  // namespace core
