/*
 * Turns the text of a number into a value, or into an error with its place. ReadNumber takes the
 * first form in the table whose marks fit and commits to it, so digits that do not suit that base
 * are an error and no reason to try the next form. Text that fits no form is read as a decimal,
 * where stray letters are judged before the digits are parsed.
 */
#include "desk/calculator/number_literal.h"

#include <algorithm>
#include <array>
#include <optional>

#include "core/text/numbers.h"
#include "core/text/strings.h"
#include "desk/calculator/functions.h"
#include "desk/calculator/operators.h"
#include "desk/calculator/real_text.h"

namespace desk {
namespace {

// The marks around the digits of a number that is not decimal.
struct NumberForm {
    std::string_view prefix;
    std::string_view suffix;
    int base;
    std::string_view name;
};

// The order decides between readings: H comes first, so 0B1H is hexadecimal B1 and not binary, and
// 0X comes before the suffixes, so 0X1B does not count as ending in a binary B.
constexpr auto kNumberForms = std::to_array<NumberForm>({
    {"", "H", 16, "HEX"},
    {"0X", "", 16, "HEX"},
    {"$", "", 16, "HEX"},
    {"0O", "", 8, "OCT"},
    {"0Q", "", 8, "OCT"},
    {"", "O", 8, "OCT"},
    {"", "Q", 8, "OCT"},
    {"0B", "", 2, "BIN"},
    {"", "B", 2, "BIN"},
});

std::optional<long double> ReadInBase(std::string_view digits, int base) {
    if (digits.empty()) return std::nullopt;
    long double value = 0;
    std::optional<long double> weight;  // of the last digit, once the point is passed
    for (const char c : digits) {
        if (c == '.' && !weight) {
            weight = 1;
            continue;
        }
        const auto digit = core::HexDigitValue(c);
        if (!digit || *digit >= base) return std::nullopt;
        // Past the point the weight shrinks before it is used: for 1.8 in base 16 it becomes 1/16,
        // which gives 1 + 8/16 = 1.5.
        value = weight ? value + *digit * (*weight /= base) : value * base + *digit;
    }
    return value;
}

// Letters in a decimal number are a name that nothing defines, or a known one that lacks an operator before it.
CalcError JudgeLetters(std::string_view text, std::size_t first) {
    const auto end = std::find_if_not(text.begin() + first, text.end(), IsCapital);
    const std::string_view upToEnd(text.begin(), end);
    const bool known = EndsInFunctionName(upToEnd) || upToEnd.ends_with("PI") ||
                       std::string_view("BHOQ").find(upToEnd.back()) != std::string_view::npos;
    // In 2PI an operator is lacking after the 2; the same name with no digit or E before it is
    // reported as unknown.
    const bool followsNumber = first > 0 && (core::IsDigit(text[first - 1]) || text[first - 1] == 'E');
    return known && followsNumber ? CalcError::OperatorMissing : CalcError::UnknownName;
}

Evaluation ReadDecimal(std::string_view text, int position) {
    for (std::size_t i = 0; i < text.size(); ++i) {
        const int here = position + static_cast<int>(i);
        if (text[i] != 'E' && IsCapital(text[i])) return {JudgeLetters(text, i), here};
        if (i > 0 && text[i - 1] == 'E' && IsOperatorChar(text[i])) return {CalcError::InvalidNumber, here, "EXP"};
    }
    if (const auto value = ParseReal(text)) return *value;
    return {CalcError::InvalidNumber, position, text.find('E') == text.npos ? "DEC" : "EXP"};
}

}  // namespace

Evaluation ReadNumber(std::string_view text, int position) {
    for (const auto& [prefix, suffix, base, name] : kNumberForms) {
        if (!text.starts_with(prefix) || !text.ends_with(suffix)) continue;
        const auto digits = text.substr(prefix.size(), text.size() - prefix.size() - suffix.size());
        // 0O can also be read as the digit 0 with the suffix O, so these three are zero although
        // the prefix leaves no digits. 0X alone stays an error.
        if (digits.empty() && (text == "0O" || text == "0Q" || text == "0B")) return 0;
        if (const auto value = ReadInBase(digits, base)) return *value;
        return {CalcError::InvalidNumber, position, name};
    }
    return ReadDecimal(text, position);
}

}  // namespace desk
