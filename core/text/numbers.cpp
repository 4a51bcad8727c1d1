/*
 * Writes numbers as text for fields, size columns, money, dumps and progress bars, and reads
 * decimal, hexadecimal and octal text back. Sizes are divided by 1024 until their digits fit, then
 * grouped and given a unit letter. Separators and currency rules are read from `CountrySettings()`
 * at the time of the call, so a change there shows in the next text made.
 */
#include "core/text/numbers.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <utility>

#include "core/text/country.h"
#include "core/text/letter_case.h"
#include "core/text/strings.h"

namespace core {
namespace {

constexpr std::string_view kHexDigits = "0123456789ABCDEF";

// Stored 32-bit sizes stop at this value, so it stands for "this much or more".
constexpr std::int64_t kClippedSize = std::numeric_limits<std::int32_t>::max();
constexpr std::size_t kMaxSizeLength = 12;
constexpr std::size_t kGroupLength = 3;

constexpr char kSolidBlock = '\xDB';
constexpr char kShadedBlock = '\xB1';
constexpr char kVerticalBar = '\xB3';
constexpr char kMiddleDot = '\xFA';

// A count of bytes in some multiple of 1024.
struct ScaledSize {
    std::int64_t count;
    int scale = 0;

    void ScaleUp() {
        // Rounds to the nearest unit, a half away from zero: 1536 gives 1 + 512 / 512 = 2, and
        // 1535 gives 1. Adding 512 before the division could overflow near the 64-bit limit.
        count = count / 1024 + count % 1024 / 512;
        ++scale;
    }

    // Four letters are enough for the limits used here: a count near 2^63 comes down to 8388608 at
    // scale 4, which is seven digits.
    std::string Unit() const { return scale == 0 ? "" : std::string(1, "KMGT"[scale - 1]); }
};

std::string GroupDigits(std::int64_t value) {
    std::string text = IntToStr(value);
    const std::size_t firstDigit = value < 0 ? 1 : 0;
    // Working from the right keeps the earlier positions valid after an insertion. The sign is not
    // counted as a digit, so -123456 becomes "-123,456" and not "-,123,456".
    for (std::size_t end = text.size(); end > firstDigit + kGroupLength;) {
        end -= kGroupLength;
        text.insert(end, CountrySettings().thousandsSeparator);
    }
    return text;
}

// The column gains the place that the "a" or "p" of a 12-hour time does not take.
std::size_t ColumnDigits(const TCountrySettings& country) {
    // Seven digits with two separators take the same nine places as nine bare digits.
    return (country.thousandsSeparator.empty() ? 9 : 7) + (country.timeFormat == TimeFormat::Hours24 ? 1 : 0);
}

std::string ClipMark(std::int64_t size) { return size == kClippedSize ? ">=" : ""; }

char DumpChar(std::uint8_t byte, DumpFilter filter) {
    if (byte == 0) return '.';
    // Codes below the blank are hidden by both filters, those from 80h by `ControlAndHigh` alone,
    // and 7Fh by neither. A zero byte has already become a dot, whatever the filter.
    const bool hidden = byte < ' ' ? filter != DumpFilter::None : byte >= 0x80 && filter == DumpFilter::ControlAndHigh;
    return hidden ? kMiddleDot : static_cast<char>(byte);
}

int ShareOf(int whole, std::int64_t total, std::int64_t done) {
    // Floating point keeps the product from overflowing for huge sizes. The total must not be 0,
    // which both callers rule out; 2 of 3 in 100 gives 66.67 and so 67.
    const long double share = static_cast<long double>(done) * whole / total;
    return static_cast<int>(std::lround(std::clamp<long double>(share, 0, whole)));
}

}  // namespace

std::string IntToStrWidth(std::int64_t value, int width) { return PadLeft(IntToStr(value), width); }

std::string IntToStrFill(std::int64_t value, int width, char fill) { return PadLeft(IntToStr(value), width, fill); }

std::string IntToStrFillRight(std::int64_t value, int width, char fill) {
    return PadRight(IntToStr(value), width, fill);
}

std::string TwoDigitStr(std::int64_t value) { return IntToStrFill(value, 2, '0'); }

std::string RealToStr(long double value, int width, int decimals) {
    decimals = std::max(decimals, 0);
    // The exact conversion would round a half to the even digit, and show 2.5 as "2". One step away from zero makes a
    // half round up, as on paper.
    const long double scaled = value * std::pow(10.0L, decimals);
    if (std::fabs(scaled - std::trunc(scaled)) == 0.5L) {
        value = std::nextafter(value, std::copysign(std::numeric_limits<long double>::infinity(), value));
    }
    // Room for the digits of the largest value, a sign and a point.
    std::string text(std::numeric_limits<long double>::max_exponent10 + 3 + decimals, '\0');
    // The largest decimal exponent n means n + 1 digits, so the 3 added to the size covers that
    // last digit, the sign and the point. No null is written, and `result.ptr` alone marks the
    // end.
    const auto result =
        std::to_chars(text.data(), text.data() + text.size(), value, std::chars_format::fixed, decimals);
    return PadLeft({text.data(), result.ptr}, width);
}

std::optional<std::int64_t> ParseInt(std::string_view text) {
    // Drops the first character if it is the one asked for, and tells whether it did.
    const auto take = [&text](char c) { return text.starts_with(c) && (text.remove_prefix(1), true); };
    while (take(' ') || take('\t')) continue;
    const bool negative = take('-');
    if (!negative) take('+');
    const int base = take('$') ? 16 : 10;

    std::uint64_t magnitude = 0;
    // Reading into an unsigned number admits no further sign, so "--5" and "$-5" fail. Empty text
    // fails too, and so does "12 ", because the end is not reached.
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), magnitude, base);
    if (error != std::errc{} || end != text.data() + text.size()) return std::nullopt;
    if (!std::in_range<std::int64_t>(magnitude)) return std::nullopt;
    return negative ? -static_cast<std::int64_t>(magnitude) : static_cast<std::int64_t>(magnitude);
}

std::int32_t StrToInt(std::string_view text) {
    const std::int64_t value = ParseInt(text).value_or(0);
    // A number out of range becomes 0 and is not clipped: "3000000000" gives 0.
    return std::in_range<std::int32_t>(value) ? static_cast<std::int32_t>(value) : 0;
}

std::int64_t OctalToLong(std::string_view text) {
    constexpr std::int64_t kLargest = std::numeric_limits<std::int64_t>::max();
    std::int64_t value = 0;
    for (const char c : text) {
        if (c < '0' || c > '7') continue;
        // Tested before the multiplication, as the product could overflow. A value of at most
        // `kLargest` / 8 still has room for eight times itself plus 7; anything beyond stops at
        // the largest value. "0000644" gives 420.
        if (value > kLargest / 8) return kLargest;
        value = value * 8 + (c - '0');
    }
    return value;
}

char HexDigit(unsigned value) { return kHexDigits[value % 16]; }

// `HexDigit` takes its argument modulo 16, so the low digit needs no mask: 5Ah gives "5" and "A".
std::string HexByte(std::uint8_t value) { return {HexDigit(value / 16), HexDigit(value)}; }

std::string HexWord(std::uint16_t value) { return HexStr(value, 4); }

std::string HexLong(std::uint32_t value) { return LowStrCopy(HexStr(value, 8)); }

std::string HexStr(std::uint64_t value, int digits) {
    std::string text;
    // The body runs at least once, so that 0 still yields a digit.
    do {
        text.insert(text.begin(), HexDigit(value % 16));
        value /= 16;
    } while (value != 0);
    return PadLeft(text, digits, '0');
}

std::optional<int> HexDigitValue(char digit) {
    int value = 0;
    if (std::from_chars(&digit, &digit + 1, value, 16).ec != std::errc{}) return std::nullopt;
    return value;
}

std::string FormatSize(std::int64_t count) {
    // With a comma as separator 1234567890 takes 13 characters, so it is scaled once and shown as
    // "1,205,633K". The unit and the mark are not counted in the 12, and the mark is judged by the
    // unscaled count.
    ScaledSize size{count};
    while (GroupDigits(size.count).size() > kMaxSizeLength) size.ScaleUp();
    return ClipMark(count) + GroupDigits(size.count) + size.Unit();
}

std::string FormatLongSize(std::int64_t size) {
    if (size < 0) return "?";
    const TCountrySettings& country = CountrySettings();
    // The mark of a clipped size needs room too.
    const std::size_t maxDigits = size == kClippedSize ? 2 * kGroupLength : ColumnDigits(country);
    // A clipped size may keep six digits: 2147483647 goes through 2097152 K to 2048 M, and with a
    // comma reads ">=2,048M".
    ScaledSize scaled{size};
    while (IntToStr(scaled.count).size() > maxDigits) scaled.ScaleUp();

    std::string text = GroupDigits(scaled.count);
    // Before seven digits and a unit, the first separator gives up its place.
    const bool crowded = scaled.scale > 0 && IntToStr(scaled.count).size() == 2 * kGroupLength + 1;
    // Seven digits always have a single one before the first separator, hence position 1:
    // "1,234,567K" becomes "1234,567K", which is nine places.
    if (crowded) text.erase(1, country.thousandsSeparator.size());
    return ClipMark(size) + text + scaled.Unit();
}

std::string FormatCurrency(long double amount) {
    const TCountrySettings& country = CountrySettings();
    // An empty string yields the null character here, which is no digit, and so two decimals are
    // used.
    const char digits = country.currencyDigits[0];
    std::string text = RealToStr(amount, 0, IsDigit(digits) ? digits - '0' : 2);
    const std::size_t point = LastDotPos(text);
    // One character replaces another, so `point` still holds for the insertion below.
    if (point < text.size() && !country.decimalSeparator.empty()) text[point] = country.decimalSeparator.front();

    const std::string& symbol = country.currencySymbol;
    switch (country.currencyFormat) {
        case CurrencyFormat::Before: return symbol + text;
        case CurrencyFormat::After: return text + symbol;
        case CurrencyFormat::BeforeWithBlank: return symbol + ' ' + text;
        case CurrencyFormat::AfterWithBlank: return text + ' ' + symbol;
        case CurrencyFormat::AtDecimalSeparator: return text.insert(point, symbol);
    }
    return text;
}

std::string HexDumpLine(std::span<const std::uint8_t> bytes, std::int64_t address, DumpFilter filter) {
    if (bytes.empty()) return {};
    std::string line = HexStr(address, 8) + ": ";
    for (const std::uint8_t byte : bytes) line.append(HexByte(byte)).push_back(' ');
    line += {' ', kVerticalBar};
    for (const std::uint8_t byte : bytes) line += DumpChar(byte, filter);
    return line;
}

int Percent(std::int64_t total, std::int64_t done) { return total == 0 ? 0 : ShareOf(100, total, done); }

std::string MakeProgressBar(std::int64_t total, std::int64_t done, int width, bool reverse) {
    // A negative width would give `std::clamp` a lower bound above the upper one, which is
    // undefined.
    width = std::max(width, 0);
    // The padding below supplies the shaded rest: 3 of 4 at width 10 gives 7.5, so 8 solid blocks
    // and 2 shaded ones.
    const std::string filled = FillStr(total == 0 ? width : ShareOf(width, total, done), kSolidBlock);
    return reverse ? PadLeft(filled, width, kShadedBlock) : PadRight(filled, width, kShadedBlock);
}

}  // namespace core
