/*
 * The calculator's functions stand in a sorted table of names, argument counts and handlers, which
 * the evaluator searches by the beginning or the end of a text. A handler takes the array of
 * arguments and returns a value or a bare error code, to which the evaluator adds the place and
 * the name. Functions of one number are wrapped by Unary to fit that form. Most check their domain
 * through Provided; results that are not finite are left to the evaluator.
 */
#include "desk/calculator/functions.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

namespace desk {
namespace {

using Real = long double;

constexpr Real kPi = std::numbers::pi_v<Real>;
constexpr Real kDegreesPerPi = 180;

// A tolerance is needed because rounded arithmetic seldom meets 0 exactly: the cosine of the
// nearest number to pi/2 is tiny but not 0.
bool IsZero(Real x) { return std::fabs(x) <= kCalcEpsilon; }

// The value is worked out before the test, even outside the domain. The NaN or infinity that this
// may give is then thrown away.
Evaluation Provided(bool inDomain, Real value) { return inDomain ? Evaluation(value) : CalcError::OutsideDomain; }
Evaluation Quotient(Real dividend, Real divisor) { return Provided(!IsZero(divisor), dividend / divisor); }

Real Product(Real first, Real last, Real step) {
    Real product = first;
    // Runs while the factor is not above last: from 1 to 5 by 1 gives 120, from 2 to 6 by 2 gives
    // 48. When last is below the second factor, the result is first itself, which makes the
    // factorial of 0 equal to 1.
    for (Real factor = first + step; factor <= last; factor += step) product *= factor;
    return product;
}

Evaluation Abs(Real x) { return std::fabs(x); }
Evaluation Sign(Real x) { return (x > 0) - (x < 0); }
// Under the default rounding mode halves go to the even neighbour: 2.5 gives 2 and 3.5 gives 4.
Evaluation Round(Real x) { return std::nearbyint(x); }
Evaluation Square(Real x) { return x * x; }
Evaluation SquareRoot(Real x) { return Provided(x >= 0, std::sqrt(x)); }
Evaluation Exp(Real x) { return std::exp(x); }
Evaluation Ln(Real x) { return Provided(x >= kCalcEpsilon, std::log(x)); }
Evaluation Lg(Real x) { return Provided(x >= kCalcEpsilon, std::log10(x)); }
// The argument is in degrees and the result in radians, so GRAD(180) is pi; RAD goes the other
// way.
Evaluation FromDegrees(Real x) { return x * kPi / kDegreesPerPi; }
Evaluation FromRadians(Real x) { return x * kDegreesPerPi / kPi; }

Evaluation Sin(Real x) { return std::sin(x); }
Evaluation Cos(Real x) { return std::cos(x); }
Evaluation Tan(Real x) { return Quotient(std::sin(x), std::cos(x)); }
Evaluation Cotan(Real x) { return Quotient(std::cos(x), std::sin(x)); }
Evaluation Sec(Real x) { return Quotient(1, std::cos(x)); }
Evaluation Cosec(Real x) { return Quotient(1, std::sin(x)); }

Evaluation ArcSin(Real x) { return Provided(std::fabs(x) <= 1, std::asin(x)); }
Evaluation ArcCos(Real x) { return Provided(std::fabs(x) <= 1, std::acos(x)); }
Evaluation ArcTan(Real x) { return std::atan(x); }
// The difference runs without a jump from pi down to 0: -1 gives 3pi/4, 0 gives pi/2.
Evaluation ArcCotan(Real x) { return kPi / 2 - std::atan(x); }
Evaluation ArcSec(Real x) { return ArcCos(1 / x); }
Evaluation ArcCosec(Real x) { return ArcSin(1 / x); }

Evaluation Sinh(Real x) { return std::sinh(x); }
Evaluation Cosh(Real x) { return std::cosh(x); }
Evaluation Tanh(Real x) { return std::tanh(x); }
Evaluation Cotanh(Real x) { return Quotient(1, std::tanh(x)); }
Evaluation ArcSinh(Real x) { return Provided(x >= 0, std::asinh(x)); }
Evaluation ArcCosh(Real x) { return Provided(x >= 1, std::acosh(x)); }
Evaluation ArcTanh(Real x) { return Provided(std::fabs(x) < 1, std::atanh(x)); }
Evaluation ArcCotanh(Real x) { return ArcTanh(1 / x); }

// Works on the value rounded to 32 signed bits, so 5 gives -6, and a value beyond that range is an
// overflow.
Evaluation Not(Real x) {
    const auto bits = RoundToInt(x);
    return bits ? Evaluation(~*bits) : CalcError::Overflow;
}

Evaluation Factorial(Real x) {
    constexpr Real kFirstTooLarge = 1755;
    if (x < 0 || x >= kFirstTooLarge) return CalcError::OutsideDomain;
    return Product(1, x, 1);
}

Evaluation DoubleFactorial(Real x) {
    constexpr Real kFirstTooLarge = 3210;
    if (x <= 0 || x >= kFirstTooLarge) return CalcError::OutsideDomain;
    // The first factor has the parity of x, so that steps of 2 end on it: 5 takes 1, 3 and 5 for
    // 15, and 6 takes 2, 4 and 6 for 48.
    return Product(static_cast<int>(x) % 2 == 1 ? 1 : 2, x, 2);
}

Evaluation Pi(const CalcArguments&) { return kPi; }

Evaluation If(const CalcArguments& arguments) {
    const auto [condition, then, otherwise] = arguments;
    // Compared with 0 exactly, without the tolerance of IsZero.
    return condition != 0 ? then : otherwise;
}

Evaluation Log(const CalcArguments& arguments) {
    const Real base = arguments[0], x = arguments[1];
    // A base of 1 has the logarithm 0, which would then be the divisor.
    if (base < kCalcEpsilon || IsZero(base - 1)) return CalcError::InvalidLogarithmBase;
    return Provided(x >= kCalcEpsilon, std::log(x) / std::log(base));
}

Evaluation Root(const CalcArguments& arguments) {
    const Real degree = arguments[0], x = arguments[1];
    if (degree < 1 || degree != std::trunc(degree)) return CalcError::InvalidRootDegree;
    // fmod tells the parity without a conversion to an integer type, which a large degree could
    // overflow.
    const bool odd = std::fmod(degree, 2) == 1;
    // pow gives NaN for a negative number and a fractional exponent, so it gets the magnitude and
    // the sign is put back: ROOT(3,-8) takes the cube root of 8 and returns -2.
    return Provided(!IsZero(x) && (odd || x > 0), std::copysign(std::pow(std::fabs(x), 1 / degree), x));
}

template <Evaluation (*Handler)(Real)>
constexpr CalcFunction Unary(std::string_view name) {
    // The function is a template argument and not a capture, which lets the lambda serve as a
    // plain function pointer in a constant table.
    return {name, 1, [](const CalcArguments& arguments) { return Handler(arguments[0]); }};
}

// clang-format off
constexpr std::array kCalcFunctions{
    Unary<Abs>("ABS"),           Unary<ArcCosh>("ACH"),       Unary<ArcCos>("ACOS"),       Unary<ArcCosh>("ACOSH"),
    Unary<ArcCotan>("ACTG"),     Unary<ArcCos>("ARCCOS"),     Unary<ArcCosec>("ARCCOSEC"), Unary<ArcCosh>("ARCCOSH"),
    Unary<ArcCotan>("ARCCOTAN"), Unary<ArcCotan>("ARCCTG"),   Unary<ArcCosh>("ARCH"),      Unary<ArcSec>("ARCSEC"),
    Unary<ArcSin>("ARCSIN"),     Unary<ArcSinh>("ARCSINH"),   Unary<ArcTan>("ARCTAN"),     Unary<ArcCotanh>("ARCTH"),
    Unary<ArcSinh>("ARSH"),      Unary<ArcTanh>("ARTH"),      Unary<ArcSinh>("ASH"),       Unary<ArcSin>("ASIN"),
    Unary<ArcSinh>("ASINH"),     Unary<ArcTan>("ATAN"),       Unary<ArcTanh>("ATANH"),     Unary<ArcTanh>("ATH"),
    Unary<Cosh>("CH"),           Unary<Cos>("COS"),           Unary<Cosec>("COSEC"),       Unary<Cosh>("COSH"),
    Unary<Cotan>("COTAN"),       Unary<Cotanh>("COTANH"),     Unary<Cotan>("CTAN"),        Unary<Cotanh>("CTANH"),
    Unary<Cotan>("CTG"),         Unary<Cotanh>("CTH"),        Unary<DoubleFactorial>("DFACT"), Unary<Exp>("EXP"),
    Unary<Factorial>("FACT"),    Unary<FromDegrees>("GRAD"),  CalcFunction{"IF", 3, If},   Unary<Lg>("LG"),
    Unary<Ln>("LN"),             CalcFunction{"LOG", 2, Log}, Unary<Not>("NOT"),           CalcFunction{"PI", 0, Pi},
    Unary<FromRadians>("RAD"),   CalcFunction{"ROOT", 2, Root}, Unary<Round>("ROUND"),     Unary<Sec>("SEC"),
    Unary<Sinh>("SH"),           Unary<Sign>("SIGN"),         Unary<Sin>("SIN"),           Unary<Sinh>("SINH"),
    Unary<Square>("SQR"),        Unary<SquareRoot>("SQRT"),   Unary<Tan>("TAN"),           Unary<Tanh>("TANH"),
    Unary<Tan>("TG"),            Unary<Tanh>("TH"),
};
// clang-format on

// In this order a name comes after every shorter one that begins it.
static_assert(std::ranges::is_sorted(kCalcFunctions, {}, &CalcFunction::name));

}  // namespace

const CalcFunction* FunctionStarting(std::string_view text) {
    // Searching from the end tries longer names before the shorter ones that begin them, so
    // "SINH2" finds SINH and not SIN. No match gives a null pointer.
    const auto found = std::find_if(kCalcFunctions.rbegin(), kCalcFunctions.rend(),
                                    [&](const CalcFunction& function) { return text.starts_with(function.name); });
    return found == kCalcFunctions.rend() ? nullptr : &*found;
}

bool EndsInFunctionName(std::string_view text) {
    return std::ranges::any_of(kCalcFunctions, [&](const CalcFunction& function) {
        // Names without arguments are values, so the minus in "PI-1" must remain a subtraction.
        return function.arity > 0 && text.ends_with(function.name);
    });
}

std::optional<std::int32_t> RoundToInt(long double value) {
    using Limits = std::numeric_limits<std::int32_t>;
    const long double rounded = std::nearbyint(value);
    // Tested after rounding and before the cast, which would be undefined for a value out of
    // range: 2147483647.4 still fits, 2147483648 does not.
    if (rounded < Limits::min() || rounded > Limits::max()) return std::nullopt;
    return static_cast<std::int32_t>(rounded);
}

}  // namespace desk
