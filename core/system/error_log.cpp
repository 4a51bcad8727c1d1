#include "core/system/error_log.h"

#include <algorithm>
#include <array>
#include <limits>
#include <vector>

#include "core/files/directories.h"
#include "core/files/files.h"
#include "core/screen/screen.h"
#include "core/streams/bytes.h"
#include "core/text/numbers.h"
#include "core/time/date_text.h"
#include "host/clock.h"
#include "host/version.h"

namespace core {
namespace {

constexpr std::string_view kErrorLogName = "QV.ERR";
// Another instance holds the log only while it writes one record.
constexpr host::Duration kLongestWait = 2 * host::kSecond;
constexpr host::Duration kRetryPause = host::kMillisecond;

std::string Line(std::string_view label, std::string_view value) {
    return std::string(label).append(value).append("\r\n");
}

// The fields are as wide as a segment's number. Of a place in memory they show the page and the offset.
std::string Low(std::uintptr_t value) { return HexWord(static_cast<std::uint16_t>(value)); }
std::string High(std::uintptr_t value) { return Low(value >> 16); }

std::string BuildTag() { return "Korvalith " + std::string(host::ProductVersion()); }

// "Fri 15 Mar 2024 at 12:00:00"
std::string BuildDate() {
    constexpr std::array kDays{"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
    constexpr std::array kMonths{"Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    const host::CalendarTime t = host::ToLocalTime(host::BuildTime());
    return kDays[t.weekday] + (' ' + IntToStr(t.day)) + ' ' + kMonths[t.month - 1] + ' ' + IntToStr(t.year) + " at " +
           TwoDigitStr(t.hour) + ':' + TwoDigitStr(t.minute) + ':' + TwoDigitStr(t.second);
}

std::string ProcessLines() {
    const host::ProcessFacts process = host::DescribeProcess();
    const std::string memory = HexLong(static_cast<std::uint32_t>(
        std::clamp<std::int64_t>(process.freeMemory, 0, std::numeric_limits<std::uint32_t>::max())));
    return Line("PSP :", Low(static_cast<std::uintptr_t>(process.id))) + Line("CS  :", High(process.code)) +
           Line("DS  :", High(process.data)) + Line("SS  :", High(process.stack)) + Line("SP  :", Low(process.stack)) +
           Line("MEMm:", memory) + Line("MEMa:", memory);
}

// The screen's address, then one block a row.
void AddScreenCopy(std::vector<std::string>& blocks) {
    const auto place = reinterpret_cast<std::uintptr_t>(ScreenBuffer().data());
    blocks.push_back(Line("SCR :", HexLong(static_cast<std::uint32_t>(place))));
    for (int y = 0; y < ScreenHeight(); ++y) {
        std::string& row = blocks.emplace_back();
        for (Cell cell : ScreenRow(y)) row += cell.ch;
        for (Cell cell : ScreenRow(y)) row += HexByte(cell.attr);
        row += "\r\n";
    }
}

// Every instance writes to the one log: a record is written at its end, or cut back, only while no other is written.
bool TakeTurn(host::File& file) {
    const host::Duration giveUp = host::TheClock().Monotonic() + kLongestWait;
    while (true) {
        const host::Status locked = file.Lock();
        if (locked.Error() != DosError::SharingViolation) return static_cast<bool>(locked);
        if (host::TheClock().Monotonic() >= giveUp) return false;
        host::TheClock().Sleep(kRetryPause);
    }
}

}  // namespace

bool WriteErrorLog(std::uint8_t code, host::CodeAddress address) {
    std::vector<std::string> blocks{Line("\r\n----<", CurrentDateStr() + ' ' + CurrentTimeStr() + '>') +
                                        Line("VER :", BuildTag()) + Line("DATE:", BuildDate()) +
                                        Line("ERR :", HexByte(code)) + Line("ADDR:", HexLong(address)),
                                    ProcessLines(), Line("STCK:", "") + DumpStack(host::StackTrace())};
    // What the user must send is in the first blocks; a disk too full for the whole screen keeps its first rows.
    const std::size_t needed = blocks.size();
    AddScreenCopy(blocks);
    return AppendBlocks(blocks, needed);
}

bool AppendToErrorLog(std::string_view text) { return AppendBlocks(std::array{std::string(text)}, 1); }

bool AppendBlocks(std::span<const std::string> blocks, std::size_t needed) {
    const std::string path = Directories().start + std::string(kErrorLogName);
    host::Result<FilePtr> opened = OpenFile(path, OpenMode::CreatePrivate);
    const bool created = static_cast<bool>(opened);
    if (opened.Error() == DosError::FileExists) opened = OpenFile(path, OpenMode::ReadWrite);
    if (!opened) return false;
    host::File& file = **opened;
    if (!TakeTurn(file)) return false;
    const auto info = file.Info();
    std::int64_t end = info ? info->size : 0;
    std::size_t written = 0;
    for (; info && written < blocks.size(); ++written) {
        if (!file.WriteAt(end, AsBytes(blocks[written]))) break;
        end += static_cast<std::int64_t>(blocks[written].size());
    }
    // A full disk may have taken part of the block that it refused; the next record must not follow a torn one.
    if (written < blocks.size()) static_cast<void>(file.Truncate(end));
    if (written >= needed && file.Sync()) return static_cast<bool>(file.Close());

    // Without its first blocks the record is no record, and a log that it began must not stay behind empty. Both
    // happen before the turn passes to another instance.
    if (info) static_cast<void>(file.Truncate(info->size));
    if (created) static_cast<void>(EraseEx(path));
    static_cast<void>(file.Close());
    return false;
}

std::string AddressText(host::CodeAddress address) { return High(address) + ':' + Low(address); }

std::string DumpStack(std::span<const host::CodeAddress> trace) {
    std::string text;
    for (host::CodeAddress address : trace) text += Line("", AddressText(address));
    return text;
}

}  // namespace core
