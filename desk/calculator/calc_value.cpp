/*
 * Turns calculator results and failures into text. The mode picks the form: a 32-bit pattern for
 * the number bases, plain decimals for moderate values, or scientific notation. A literal is that
 * same text, marked so that the evaluator can read it back. A value that does not fit its base
 * gives no text, and the caller has to expect that.
 */
#include "desk/calculator/calc_value.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <limits>

#include "core/text/letter_case.h"
#include "core/text/numbers.h"
#include "core/text/strings.h"
#include "desk/calculator/real_text.h"
#include "resources/desk/calculator.h"
#include "resources/tui/message_box.h"
#include "tui/resources/strings.h"

namespace desk {
namespace {

// From this size on, decimal mode changes to scientific notation.
constexpr long double kFirstScientific = 1e14L;
constexpr int kDecimals = 15;

struct ErrorWording {
    CalcError error;
    tui::TextId text;
    // When set, the name from the failed evaluation is added directly behind the wording.
    bool withName = false;
};

constexpr auto kErrorWordings = std::to_array<ErrorWording>({
    {CalcError::TooComplex, Text::CalcTooComplex},
    {CalcError::Overflow, Text::CalcOverflow},
    {CalcError::OperandMissing, Text::CalcOperandMissing, true},
    {CalcError::TooManyArguments, Text::CalcTooManyArguments, true},
    {CalcError::Misplaced, Text::CalcMisplaced},
    {CalcError::UnknownName, Text::CalcUnknownName},
    {CalcError::UnopenedBracket, Text::CalcUnopenedBracket},
    {CalcError::UnclosedBracket, Text::CalcUnclosedBracket},
    {CalcError::OperatorMissing, Text::CalcOperatorMissing},
    {CalcError::InvalidCharacter, Text::CalcInvalidCharacter},
    {CalcError::TwoOperators, Text::CalcTwoOperators},
    {CalcError::BracketsMissing, Text::CalcBracketsMissing, true},
    {CalcError::DivisionByZero, Text::CalcDivisionByZero},
    {CalcError::InvalidLogarithmBase, Text::CalcInvalidLogarithmBase},
    {CalcError::ZeroToZero, Text::CalcZeroToZero},
    {CalcError::InvalidRootDegree, Text::CalcInvalidRootDegree},
    {CalcError::OutsideDomain, Text::CalcOutsideDomain, true},
    {CalcError::NegativeBase, Text::CalcNegativeBase},
    {CalcError::InvalidNumber, Text::CalcInvalidNumber, true},
});

// A negative value appears as its two's complement.
std::optional<std::string> WholePartInBase(long double value, int base) {
    // The sign is left out of the test, so the limit is the same on both sides of zero.
    if (std::fabs(value) > std::numeric_limits<std::uint32_t>::max()) return std::nullopt;
    // Going through a signed 64-bit number makes negative values defined: -1 becomes FFFFFFFF in
    // hexadecimal. The fraction is cut, so 255.9 gives FF.
    const auto bits = static_cast<std::uint32_t>(static_cast<std::int64_t>(static_cast<double>(value)));
    // Room for 32 digits, which base 2, the longest form, needs at most.
    std::array<char, std::numeric_limits<std::uint32_t>::digits> digits;
    return core::UpStrCopy(
        {digits.data(), std::to_chars(digits.data(), digits.data() + digits.size(), bits, base).ptr});
}

// Decimals beyond the digits that the value really has would show only the noise of its binary form.
std::string DecimalStr(long double value) {
    const int wholeDigits = static_cast<int>(core::RealToStr(std::fabs(value), 0, 0).size());
    // With 18 reliable digits, 123456.5 has 6 before the point and may show 12 after it, while 1.5
    // could show 17 and is held to 15.
    const int decimals = std::min(kDecimals, std::numeric_limits<long double>::digits10 - wholeDigits);
    return WithoutTrailingZeros(core::RealToStr(value, 0, decimals));
}

}  // namespace

std::optional<std::string> FormatCalcValue(CalcMode mode, long double value) {
    switch (mode) {
        case CalcMode::Hex: return WholePartInBase(value, 16);
        case CalcMode::Bin: return WholePartInBase(value, 2);
        case CalcMode::Oct: return WholePartInBase(value, 8);
        default:
            // Infinity and NaN fail this comparison and so take the scientific form.
            if (mode == CalcMode::Dec && std::fabs(value) < kFirstScientific) return DecimalStr(value);
            return core::DelSpacesCopy(ScientificStr(value));
    }
}

// 255 becomes "$FF", 5 becomes "101b" and 8 becomes "10o". An absent text is passed on as it is.
// Dropping the plus turns "E+" into "E" and cannot touch the hexadecimal digit E, since no plus
// follows it there.
std::optional<std::string> CalcLiteral(CalcMode mode, long double value) {
    auto text = FormatCalcValue(mode, value);
    if (text && mode == CalcMode::Hex) text->insert(0, "$");
    if (text && mode == CalcMode::Bin) *text += 'b';
    if (text && mode == CalcMode::Oct) *text += 'o';
    // The evaluator reads no sign in an exponent, and the plus says nothing.
    if (text) core::ReplaceAll("E+", "E", *text);
    return text;
}

std::string CalcErrorText(const Evaluation& failure) {
    // The table is searched by error, so its order is free; an error without an entry gets the
    // general error title.
    const auto wording = std::ranges::find(kErrorWordings, failure.error, &ErrorWording::error);
    if (wording == kErrorWordings.end()) return tui::GetString(Text::ErrorTitle);
    return tui::GetString(wording->text) + (wording->withName ? failure.errorName : "");
}

}  // namespace desk
