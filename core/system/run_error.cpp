#include "core/system/run_error.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <exception>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "core/screen/screen.h"
#include "core/screen/vga_palette.h"
#include "core/system/error_log.h"
#include "core/text/numbers.h"
#include "host/terminal/terminal.h"

namespace core {
namespace {

constexpr int kBoxWidth = 42;
constexpr int kBoxHeight = 9;
constexpr int kSecondColorLine = 7;
constexpr int kShadowWidth = 2;
constexpr std::uint8_t kScreenAttr = 0x0F;
constexpr std::uint8_t kShadowAttr = 0x08;
constexpr std::size_t kLongestDescription = 255;
constexpr std::size_t kReportReserveSize = 1024 * 1024;
// In English, as the report is: the program's own texts may be what failed.
constexpr std::string_view kNotReported = "The report could not be written to QV.ERR.\n";

struct BoxColors {
    std::uint8_t box, second;
};
constexpr BoxColors kColorBox{0x4F, 0x0F};
constexpr BoxColors kMonoBox{0x70, 0x07};

struct LineDrawing {
    char left, middle, right;
};
constexpr LineDrawing kTopLine{'\xC9', '\xCD', '\xBB'};
constexpr LineDrawing kInnerLine{'\xBA', ' ', '\xBA'};
constexpr LineDrawing kBottomLine{'\xC8', '\xCD', '\xBC'};

int BoxTop() { return (ScreenHeight() - 8) / 2; }

// Null for the part of the box that a narrow screen cuts off.
Cell* BoxCell(int column, int line) {
    const int x = (ScreenWidth() - 40) / 2 + column, y = BoxTop() + line;
    return x < ScreenWidth() && y < ScreenHeight() ? &ScreenRow(y)[static_cast<std::size_t>(x)] : nullptr;
}

void Shade(int column, int line, int width) {
    for (int x = column; x < column + width; ++x) {
        if (Cell* cell = BoxCell(x, line)) cell->attr = kShadowAttr;
    }
}

void DrawBoxLine(int line, std::string_view text) {
    const LineDrawing drawing = line == 0 ? kTopLine : line == kBoxHeight - 1 ? kBottomLine : kInnerLine;
    std::string characters = drawing.left + std::string(kBoxWidth - 2, drawing.middle) + drawing.right;
    characters.replace((kBoxWidth - text.size()) / 2, text.size(), text);

    const BoxColors colors = GetScreenMode() == ScreenMode::Mono ? kMonoBox : kColorBox;
    for (int x = 0; x < kBoxWidth; ++x) {
        const bool second = line == kSecondColorLine && x > 0 && x < kBoxWidth - 1;
        if (Cell* cell = BoxCell(x, line)) *cell = {characters[x], second ? colors.second : colors.box};
    }
    if (line > 0) Shade(kBoxWidth, line, kShadowWidth);
}

void DrawBox(RunErrorCode code, host::CodeAddress address) {
    const std::array<std::string, kBoxHeight> lines{
        " Fatal Error ",
        "",
        "Exception 0" + HexByte(static_cast<std::uint8_t>(code)) + "h at address " + AddressText(address),
        "",
        "Please tell Korvalith's maintainers",
        "( convert QV.ERR with QVERROR.EXE )",
        "( and send us file QV2SEND.ERR )",
    };
    std::fill(ScreenBuffer().begin(), ScreenBuffer().end(), Cell{' ', kScreenAttr});
    for (int line = 0; line < kBoxHeight; ++line) DrawBoxLine(line, lines[line]);
    Shade(kShadowWidth, kBoxHeight, kBoxWidth);
}

// Memory held back for the report, which must be written also when the program has run out of it.
std::unique_ptr<char[]>& ReportReserve() {
    static std::unique_ptr<char[]> reserve;
    return reserve;
}

// What the user is told after the report: a cause that no trace shows.
std::string& Cause() {
    static std::string cause;
    return cause;
}

void TellCause() {
    if (!Cause().empty()) host::TheTerminal().Print(Cause() + '\n');
}

// The trace begins at the error: where a fault struck, or where RunError was called.
void Report(RunErrorCode code, const std::vector<host::CodeAddress>& trace) {
    if (Screen().active) return FatalErrorBox(code, trace.empty() ? host::kUnknownAddress : trace.front());
    host::TheTerminal().Print("\r\nRuntime error " + IntToStr(static_cast<int>(code)) + " at\r\n" + DumpStack(trace));
    TellCause();
}

void OnFault(host::Fault fault) {
    ReportReserve().reset();
    switch (fault) {
        case host::Fault::BadAccess: return Report(RunErrorCode::ProtectionFault, host::StackTrace());
        case host::Fault::Arithmetic: return Report(RunErrorCode::DivisionByZero, host::StackTrace());
        case host::Fault::Abort: return Report(RunErrorCode::Aborted, host::StackTrace());
    }
}

// No destructor may run: it would save settings and files from a state that is known to be bad.
[[noreturn]] void Stop(RunErrorCode code, const std::vector<host::CodeAddress>& trace) {
    Report(code, trace);
    std::_Exit(static_cast<int>(code));
}

RunErrorCode CodeOfCurrentException() {
    try {
        if (const std::exception_ptr exception = std::current_exception()) std::rethrow_exception(exception);
    } catch (const std::bad_alloc&) {
        return RunErrorCode::OutOfMemory;
    } catch (...) {
    }
    return RunErrorCode::Aborted;
}

// The trace begins where the exception was thrown, or in the function that it was not allowed to leave.
[[noreturn]] void OnTerminate() {
    std::set_terminate(std::abort);
    ReportReserve().reset();
    std::vector<host::CodeAddress> trace = host::StackTrace();
    if (!trace.empty()) trace.erase(trace.begin());  // this handler
    Stop(CodeOfCurrentException(), trace);
}

// The trace begins at `caller`, the code that asked to stop.
[[noreturn]] void StopAt(RunErrorCode code, host::CodeAddress caller) {
    ReportReserve().reset();
    std::vector<host::CodeAddress> trace = host::StackTrace();
    trace.erase(trace.begin(), std::find(trace.begin(), trace.end(), caller));
    if (trace.empty()) trace.push_back(caller);
    Stop(code, trace);
}

}  // namespace

void InitRunErrorHandler() {
    host::CatchFaults(OnFault);
    std::set_terminate(OnTerminate);
    ReportReserve() = std::make_unique_for_overwrite<char[]>(kReportReserveSize);
}

// Not inlined, so that its return address is in the code that called it.
[[gnu::noinline]] void RunError(RunErrorCode code) { StopAt(code, host::CodeAddressOf(__builtin_return_address(0))); }

[[gnu::noinline]] void RunError(RunErrorCode code, std::string cause) {
    Cause() = std::move(cause);
    StopAt(code, host::CodeAddressOf(__builtin_return_address(0)));
}

void FatalErrorBox(RunErrorCode code, host::CodeAddress address) {
    host::Terminal& terminal = host::TheTerminal();
    terminal.Close();
    Screen().active = false;
    const bool logged = WriteErrorLog(static_cast<std::uint8_t>(code), address);

    RestorePalette(false);
    DrawBox(code, address);
    terminal.PrintRows(std::min(BoxTop() + kBoxHeight + 1, ScreenHeight()));
    terminal.Print("\nEnter description of problem:\n");
    host::AwaitUser();
    const std::string description = terminal.ReadLine().substr(0, kLongestDescription);
    // Without its record the description would be read as part of the report before it.
    const bool described = logged && AppendToErrorLog("DESC:" + description + "\r\n");
    if (!described) terminal.Print(kNotReported);
    TellCause();
}

}  // namespace core
