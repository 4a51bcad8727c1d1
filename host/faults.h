#pragma once

#include <cstdint>
#include <vector>

// What the process can tell of its own crash.
namespace host {

enum class Fault { BadAccess, Arithmetic, Abort };

// A place in the code, as its offset in the executable: what `addr2line` takes.
using CodeAddress = std::uint32_t;
inline constexpr CodeAddress kUnknownAddress = 0xFFFFFFFF;

// After a fault the terminal is given back, the reporter runs, and the process dies of the fault's signal. A reporter
// that crashes too, or hangs for seconds before it calls AwaitUser, is cut short.
void CatchFaults(void (*reporter)(Fault));
void AwaitUser();

// The calls that led to the caller, the innermost first, without those inside libraries. In a reporter the trace
// begins at the fault.
std::vector<CodeAddress> StackTrace();
// kUnknownAddress for a place outside the executable's code.
CodeAddress CodeAddressOf(const void* place);

struct ProcessFacts {
    int id = 0;
    std::uintptr_t code = 0;  // Where these three lie in memory.
    std::uintptr_t data = 0;
    std::uintptr_t stack = 0;
    std::int64_t freeMemory = 0;
};
ProcessFacts DescribeProcess();

}  // namespace host
