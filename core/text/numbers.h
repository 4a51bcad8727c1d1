#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

// Numbers as text, and back.

namespace core {

inline std::string IntToStr(std::int64_t value) { return std::to_string(value); }
// Aligned to the right of a field; a longer number overflows it.
std::string IntToStrWidth(std::int64_t value, int width);
std::string IntToStrFill(std::int64_t value, int width, char fill);
// Aligned to the left, the fill after it.
std::string IntToStrFillRight(std::int64_t value, int width, char fill);
std::string TwoDigitStr(std::int64_t value);
std::string RealToStr(long double value, int width, int decimals);

// A whole number after any blanks, decimal or hexadecimal after "$", with an optional sign and nothing behind it.
std::optional<std::int64_t> ParseInt(std::string_view text);
// The same, but 0 for what is no 32-bit number.
std::int32_t StrToInt(std::string_view text);
// Reads the octal digits and passes over everything else, as the fields of a tar header need.
std::int64_t OctalToLong(std::string_view text);

// Upper case, except for `HexLong`.
char HexDigit(unsigned value);
std::string HexByte(std::uint8_t value);
std::string HexWord(std::uint16_t value);
std::string HexLong(std::uint32_t value);
// Upper case, with leading zeros up to `digits`.
std::string HexStr(std::uint64_t value, int digits);
std::optional<int> HexDigitValue(char digit);

// A count with thousands separators, in K or M when that would pass 12 characters.
std::string FormatSize(std::int64_t count);
// A shorter form for the columns of a panel, in K, M, G or T if need be; "?" for a negative size.
std::string FormatLongSize(std::int64_t size);
std::string FormatCurrency(long double amount);

// Which bytes the text column of a dump hides.
enum class DumpFilter : std::uint8_t { None = 0, ControlAndHigh = 1, Control = 2 };

// "00000010: 41 00  |A." with a line-drawing bar; empty for no bytes. An address past 4 GB takes more digits.
std::string HexDumpLine(std::span<const std::uint8_t> bytes, std::int64_t address, DumpFilter filter);

// 0 to 100; 0 for a total of 0.
int Percent(std::int64_t total, std::int64_t done);
// Solid blocks for what is done and shaded ones for the rest, which come first if `reverse`. Full for a total of 0.
std::string MakeProgressBar(std::int64_t total, std::int64_t done, int width, bool reverse = false);

}  // namespace core
