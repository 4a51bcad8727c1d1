/*
 * Catches fatal signals, runs a reporter on a stack of its own and then lets the process die of
 * the signal. CatchFaults sets this up; the reporter may then call StackTrace and DescribeProcess.
 * Code addresses are counted from the executable's start, so they do not depend on where it was
 * loaded.
 */
#include "host/faults.h"

#include <unistd.h>
#include <unwind.h>

#include <array>
#include <atomic>
#include <csignal>

#include "host/terminal/signals.h"
#include "host/terminal/tty_mode.h"

// The linker's marks around the executable's code.
extern "C" const char __executable_start;
extern "C" const char etext;

namespace host {
namespace {

constexpr int kFaultSignals[] = {SIGSEGV, SIGBUS, SIGILL, SIGFPE, SIGABRT};
constexpr std::size_t kDeepestTrace = 64;
constexpr unsigned kSecondsToReport = 5;

void (*faultReporter)(Fault) = nullptr;
std::atomic<bool> reporting = false;
// The fault may be that the stack has run out.
alignas(16) std::array<char, 256 * 1024> reporterStack;

std::uintptr_t AddressOf(const void* place) { return reinterpret_cast<std::uintptr_t>(place); }

void OnFault(int signal) {
    LeaveFullScreen();
    // Only the first fault reaches the reporter; a later one that gets here goes straight to
    // DieOf.
    if (!reporting.exchange(true)) {
        // If the reporter hangs, SIGALRM ends the process, unless AwaitUser has called the alarm
        // off.
        alarm(kSecondsToReport);
        faultReporter(signal == SIGFPE ? Fault::Arithmetic : signal == SIGABRT ? Fault::Abort : Fault::BadAccess);
    }
    DieOf(signal);
}

_Unwind_Reason_Code NoteFrame(_Unwind_Context* frame, void* result) {
    auto& trace = *static_cast<std::vector<CodeAddress>*>(result);
    int interrupted = 0;
    const std::uintptr_t address = _Unwind_GetIPInfo(frame, &interrupted);
    // Set for a frame that a signal cut into. The frames noted before it belong to the handler and
    // the reporter, so they are dropped.
    if (interrupted) trace.clear();
    if (const CodeAddress place = CodeAddressOf(reinterpret_cast<const void*>(address)); place != kUnknownAddress) {
        trace.push_back(place);
    }
    return trace.size() < kDeepestTrace ? _URC_NO_REASON : _URC_END_OF_STACK;
}

}  // namespace

void CatchFaults(void (*reporter)(Fault)) {
    // Comes before the handlers are installed, since OnFault calls it without a test for null.
    faultReporter = reporter;
    const stack_t stack{.ss_sp = reporterStack.data(), .ss_size = reporterStack.size()};
    sigaltstack(&stack, nullptr);

    struct sigaction action {};
    action.sa_handler = OnFault;
    // Without this flag the handler would run on the stack that may have run out.
    action.sa_flags = SA_ONSTACK;
    for (int signal : kFaultSignals) sigaction(signal, &action, nullptr);
}

void AwaitUser() { alarm(0); }

CodeAddress CodeAddressOf(const void* place) {
    const std::uintptr_t address = AddressOf(place);
    const bool inCode = address >= AddressOf(&__executable_start) && address < AddressOf(&etext);
    return inCode ? static_cast<CodeAddress>(address - AddressOf(&__executable_start)) : kUnknownAddress;
}

std::vector<CodeAddress> StackTrace() {
    std::vector<CodeAddress> trace;
    _Unwind_Backtrace(NoteFrame, &trace);
    // Outside a reporter the first entry is StackTrace itself; within one, NoteFrame has already
    // dropped it.
    if (!reporting && !trace.empty()) trace.erase(trace.begin());
    return trace;
}

ProcessFacts DescribeProcess() {
    return {getpid(), AddressOf(&__executable_start), AddressOf(&faultReporter), AddressOf(__builtin_frame_address(0)),
            std::int64_t{sysconf(_SC_AVPHYS_PAGES)} * sysconf(_SC_PAGESIZE)};
}

}  // namespace host
