#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace desk {

enum class CalcError : std::uint8_t {
    None = 0,
    TooComplex = 1,
    Overflow = 5,
    OperandMissing = 10,
    TooManyArguments = 15,
    Misplaced = 20,
    UnknownName = 25,
    UnopenedBracket = 30,
    UnclosedBracket = 35,
    OperatorMissing = 40,
    InvalidCharacter = 45,
    TwoOperators = 50,
    BracketsMissing = 55,
    DivisionByZero = 100,
    InvalidLogarithmBase = 105,
    ZeroToZero = 110,
    InvalidRootDegree = 115,
    OutsideDomain = 120,
    NegativeBase = 125,
    InvalidNumber = 200,
};

// The value of an expression, or why it has none.
struct Evaluation {
    Evaluation(long double result = 0) : value(result) {}
    Evaluation(CalcError code, int position = 0, std::string_view name = {})
        : error(code), errorPos(position), errorName(name) {}

    bool Ok() const { return error == CalcError::None; }

    long double value = 0;
    CalcError error = CalcError::None;
    int errorPos = 0;       // from 1, not counting blanks; 0 when the error has no place
    std::string errorName;  // the operator, function or number form concerned
};

}  // namespace desk
