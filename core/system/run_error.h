#pragma once

#include <cstdint>
#include <string>

#include "host/faults.h"

// The end of the program after an internal error: the report in QV.ERR and the fatal-error box.
namespace core {

enum class RunErrorCode : std::uint8_t {
    DivisionByZero = 200,
    OutOfMemory = 203,
    InvalidPointer = 204,
    AbstractCall = 211,
    ProtectionFault = 216,
    Aborted = 217,  // An exception that nobody caught, or a failed assertion.
    BadResource = 219,
};

// Makes fatal signals and uncaught exceptions run-time errors. Call it first of all.
void InitRunErrorHandler();

// Stops the program with that exit code. Once the screen is set up it shows the box; before, a line and a stack trace.
[[noreturn]] void RunError(RunErrorCode code);
// The same, for a cause outside the program, such as a damaged file of its own: the user is told `cause` at the end.
[[noreturn]] void RunError(RunErrorCode code, std::string cause);

// Gives the terminal back, writes the report, shows the box and appends the user's description to the report.
void FatalErrorBox(RunErrorCode code, host::CodeAddress address);

}  // namespace core
