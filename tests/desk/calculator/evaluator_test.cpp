/*
 * Checks the expression evaluator through EvaluateExpression, which returns a value together with
 * an error number, a position and a name. Tables cover the operators, the number formats, the
 * functions under their various names and the errors. Two further tests cover the limit on long
 * chains and random jumbles of tokens.
 */
#include "desk/calculator/evaluator.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <string>

namespace desk {
namespace {

// Expects no error and a value within 1e-12, taken relative to the expected value when that is
// larger than 1 and absolute otherwise.
void ExpectValue(const std::string& text, long double expected) {
    const Evaluation result = EvaluateExpression(text);
    EXPECT_EQ(static_cast<int>(result.error), 0) << text;
    EXPECT_NEAR(result.value, expected, 1e-12 * std::max(1.0L, std::fabs(expected))) << text;
}

// Powers group from the left, so 2^3^2 is 8^2 = 64, and a sign binds tighter, so -2^2 is 4. SHL
// comes before +: 0FFH SHL 2 is 1020, and 2*SIN(PI/6) adds 1. Bit operators work on 32 bits and
// the shift count wraps at 32, so 1<<33 is 2. Digits win over names: ACH is hexadecimal AC, 172,
// not the function. A trailing operator, as in 2+3*, is ignored, and ROUND takes halves to the
// even number.
TEST(Evaluator, OperatorsAndLiteralsGiveTheirValues) {
    // clang-format off
    const std::pair<const char*, long double> cases[] = {
        {"", 0}, {"10/4", 2.5}, {"2+3*", 5}, {"10-4-3", 3}, {"2^3^2", 64}, {"-2^2", 4}, {"2^-1", 0.5}, {"(-2)^3", -8},
        {"2*-3", -6}, {"1+2*3^2", 19}, {"(1+2)*(3+4)", 21}, {"++1", 1}, {"SIN-0", 0}, {"PI-1", 2.14159265358979324L},
        {"5>=-3", 1}, {"2>2", 0}, {"1<2", 1}, {"3<=2", 0}, {"1<>2", 1}, {"3!=4", 1}, {"3!=3", 0}, {"1#1", 0}, {"1+1=2", 1},
        {"5 OR 3", 7}, {"5|3", 7}, {"5 xor 3", 6}, {"5\\3", 6}, {"0||2", 1}, {"5 AND 3", 1}, {"5&3", 1}, {"4&&2", 1},
        {"7 DIV 2", 3}, {"-7 MOD 2", -1}, {"7%-4", 3}, {"-2147483648 MOD -1", 0}, {"1 SHL 31", -2147483648.0L},
        {"1<<33", 2}, {"-1 SHR 28", 15}, {"16>>2", 4}, {"~0", -1}, {"NOT 0", -1}, {"3!", 6}, {"5!!", 15}, {"6!!", 48},
        {"0FFH", 255}, {"$FF", 255}, {"0xff", 255}, {"17O", 15}, {"0Q17", 15}, {"101B", 5}, {"0B101", 5}, {"0B", 0},
        {"1.1B", 1.5}, {"ACH", 172}, {"CH", 12}, {"1E5", 100000}, {"0X1E-1", 29}, {"1+$E-1", 14},
        {"2*SIN(PI/6)+0FFH SHL 2", 1021}, {"IF(1,2,SIN(0))", 2}, {"IF(0,2,3)", 3}, {"LOG2,8", 3}, {"LOG((1+1),8)", 3},
        {"ROOT(3,-8)", -2}, {"ROOT(4,16)", 2}, {"ROUND 2.5", 2}, {"ROUND 3.5", 4},
    };
    // clang-format on
    for (const auto& [text, expected] : cases) ExpectValue(text, expected);
}

// The values are those of `bc -l`.
TEST(Evaluator, EveryFunctionGivesItsValueUnderEachOfItsNames) {
    // Some results are easily mistaken. GRAD turns degrees into radians, so 90 gives half of pi,
    // and RAD turns radians into degrees. FACT drops the fraction, so 5.9 gives 5! = 120, and
    // DFACT of 7 is 7*5*3*1 = 105. LG is the logarithm to base 10.
    const struct {
        std::vector<std::string> names;
        const char* argument;
        long double expected;
    } cases[] = {
        {{"ABS"}, "-2", 2},
        {{"ACH", "ACOSH", "ARCCOSH", "ARCH"}, "2", 1.31695789692481671L},
        {{"ACOS", "ARCCOS"}, ".5", 1.04719755119659775L},
        {{"ACTG", "ARCCOTAN", "ARCCTG"}, "2", .46364760900080612L},
        {{"ARCCOSEC"}, "2", .52359877559829887L},
        {{"ARCSEC"}, "2", 1.04719755119659775L},
        {{"ARCSIN", "ASIN"}, ".5", .52359877559829887L},
        {{"ARCSINH", "ARSH", "ASH", "ASINH"}, "2", 1.44363547517881034L},
        {{"ARCTAN", "ATAN"}, "2", 1.10714871779409050L},
        {{"ARCTH"}, "2", .54930614433405485L},
        {{"ARTH", "ATANH", "ATH"}, ".5", .54930614433405485L},
        {{"CH", "COSH"}, "2", 3.76219569108363146L},
        {{"COS"}, "2", -.41614683654714239L},
        {{"COSEC"}, "2", 1.09975017029461647L},
        {{"COTAN", "CTAN", "CTG"}, "2", -.45765755436028576L},
        {{"COTANH", "CTANH", "CTH"}, "2", 1.03731472072754810L},
        {{"DFACT"}, "7", 105},
        {{"EXP"}, "2", 7.38905609893065023L},
        {{"FACT"}, "5.9", 120},
        {{"GRAD"}, "90", 1.57079632679489662L},
        {{"LG"}, "2", .30102999566398120L},
        {{"LN"}, "2", .69314718055994531L},
        {{"RAD"}, "2", 114.59155902616464175L},
        {{"SEC"}, "2", -2.40299796172238099L},
        {{"SH", "SINH"}, "2", 3.62686040784701877L},
        {{"SIGN"}, "-2", -1},
        {{"SIN"}, "2", .90929742682568170L},
        {{"SQR"}, "3", 9},
        {{"SQRT"}, "2", 1.41421356237309505L},
        {{"TAN", "TG"}, "2", -2.18503986326151899L},
        {{"TANH", "TH"}, "2", .96402758007581688L},
    };
    for (const auto& [names, argument, expected] : cases) {
        for (const std::string& name : names) ExpectValue(name + "(" + argument + ")", expected);
    }
}

// Positions count from 1: in 1+FOO the name starts at 3, and in 1/0 the operator stands at 2. An
// operand missing at the end is reported one past the text, as 4 for SIN. An unmatched bracket has
// position 0. Related cases have different numbers: 0^-1 is a division by zero, 100, but 0^0 is
// 110. A fractional power of -8 fails with 125, although ROOT(3,-8) has a value.
TEST(Evaluator, ErrorsCarryTheirNumberPlaceAndName) {
    // clang-format off
    const struct { const char* text; int error; int position; const char* name = nullptr; } cases[] = {
        {"EXP(20000)", 5, 0}, {"1E30&1", 5, 5}, {"-2147483648 DIV -1", 5, 12},
        {"5 MOD", 10, 5, "MOD"}, {"SIN", 10, 4, "SIN"}, {"LOG(2)", 10, 6}, {"LOG(,2)", 10, 5}, {"IF(1,,2)", 10, 6},
        {"LOG(2,ROOT(3,8))", 15, 16, "LOG"}, {"-", 20, 1}, {"()", 20, 2}, {"(1+)", 20, 4}, {"*2", 20, 1},
        {"2X", 25, 2}, {"1+FOO", 25, 3}, {"PIXOR3", 25, 3}, {"1+2)", 30, 0}, {"(1+2", 35, 0},
        {"2PI", 40, 2}, {"2(3)", 40, 2}, {"1~2", 40, 2}, {"1?2", 45, 1}, {"1+*2", 50, 3}, {"IF1,2,3", 55, 3, "IF"},
        {"1/0", 100, 2}, {"7 DIV 0.4", 100, 2}, {"0^-1", 100, 2}, {"LOG(1,2)", 105, 5}, {"0^0", 110, 2},
        {"ROOT(2.5,4)", 115, 6}, {"SQRT(-1)", 120, 6, "SQRT"}, {"FACT(1755)", 120, 6}, {"3!!!", 120, 4, "FACT"},
        {"ARCSEC0", 120, 8}, {"(-8)^(1/3)", 125, 5},
        {"1E-5", 200, 3, "EXP"}, {"1.2.3", 200, 1, "DEC"}, {"12B", 200, 1, "BIN"}, {"0X", 200, 1, "HEX"},
    };
    // clang-format on
    for (const auto& [text, error, position, name] : cases) {
        const Evaluation result = EvaluateExpression(text);
        EXPECT_EQ(static_cast<int>(result.error), error) << text;
        EXPECT_EQ(result.errorPos, position) << text;
        // The name is compared only in the rows that give one.
        EXPECT_TRUE(!name || result.errorName == name) << text << ": " << result.errorName;
    }
}

TEST(Evaluator, RefusesMoreThanSixtyOneOperatorsInAChain) {
    std::string sum = "1";
    // 61 operators join 62 ones, so the sum is 62. One more operator must give TooComplex.
    for (int i = 0; i < 61; ++i) sum += "+1";
    ExpectValue(sum, 62);
    EXPECT_EQ(EvaluateExpression(sum + "+1").error, CalcError::TooComplex);
}

TEST(Evaluator, AnyJumbleEndsInAFiniteValueOrAnErrorInsideTheText) {
    // The pieces join without blanks, so neighbours can merge into numbers such as $1 or 10H and
    // into names that do not exist.
    const char* const pieces[] = {"(", ")", "1", "0",  ",",   "-",  "+", "~", "!",
                                  "=", "<", "^", "IF", "LOG", "OR", "E", "H", "$"};
    // The fixed seed makes each run try the same texts, so a failure can be repeated.
    std::mt19937 random(1);
    for (int run = 0; run < 20000; ++run) {
        std::string text;
        // Between 0 and 9 pieces are joined, so the empty text is tried as well.
        for (auto count = random() % 10; count > 0; --count) text += pieces[random() % std::size(pieces)];
        const Evaluation result = EvaluateExpression(text);
        // The value must be finite even when an error is reported, so the error is not looked at
        // first.
        ASSERT_TRUE(std::isfinite(result.value)) << text;
        // The position may lie a little past the end, because a missing operand is reported there.
        ASSERT_LE(result.errorPos, std::ssize(text) + 2) << text;
    }
}

}  // namespace
}  // namespace desk
