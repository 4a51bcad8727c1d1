/*
 * Talks to the NetWare shell through real-mode interrupt 21h. The drive and server name tables are
 * read in place, at the address that comes back in ES:SI. Calls that need more than registers go
 * through an Exchange, which owns one conventional-memory block holding both the request and the
 * reply. Results are copied into strings and numbers before that block is released, so callers
 * keep no pointer into it. The information calls name no server, so SetPreferredConnection has to
 * come before them when a certain server is meant.
 */
#include "disktools/netware/netware_shell.h"

#include <array>
#include <span>

#include "core/system/dpmi.h"
#include "core/text/numbers.h"
#include "host/realmode/machine.h"

using host::Interrupt;
using host::TRealModeRegs;

namespace disktools {
namespace {

constexpr std::uint16_t kDriveHandleTable = 0xEF00;
constexpr std::uint16_t kDriveConnectionTable = 0xEF02;
constexpr std::uint16_t kServerNameTable = 0xEF04;
constexpr std::uint16_t kDirectoryServices = 0xE200;
constexpr std::uint16_t kSetPreferred = 0xF000;
constexpr std::uint16_t kConnectionNumber = 0xDC00;
constexpr std::uint16_t kConnectionServices = 0xE300;
constexpr std::uint8_t kGetDirectoryPath = 0x01;
constexpr std::uint8_t kServerInformation = 0x11;
constexpr std::uint8_t kConnectionInformation = 0x16;

constexpr int kDriveTableSize = 32;
constexpr std::size_t kServerNameSize = 48;
// One less than the slot, which leaves the last of the 48 bytes for the closing zero.
constexpr std::size_t kMaxServerName = 47;
constexpr std::size_t kServerReply = 0x80;
constexpr std::size_t kConnectionReply = 0x3E;
// One length byte and the 255 characters it can count at most, so the path taken in GetNetDirPath
// stays inside the reply.
constexpr std::size_t kPathReply = 0x100;

constexpr std::array<const char*, 12> kMonths{"JAN", "FEB", "MAR", "APR", "MAY", "JUN",
                                              "JUL", "AUG", "SEP", "OCT", "NOV", "DEC"};

// What a table address points at, or nothing for 0000:0000.
std::span<std::uint8_t> TableAt(const TRealModeRegs& regs, std::size_t size) {
    // The span is cut short at the end of real-mode memory, so a caller must compare its size with
    // what it asked for before indexing.
    const host::FarPointer table{regs.es, regs.si};
    if (table.IsNull()) return {};
    const auto bytes = host::RealMode().memory.From(table.LinearAddress());
    return bytes.first(std::min(size, bytes.size()));
}

std::string TextUpToZero(std::span<const std::uint8_t> bytes) {
    std::string text;
    for (std::uint8_t byte : bytes) {
        if (byte == 0) break;
        text += static_cast<char>(byte);
    }
    return text;
}

// The bytes 01 2C give 1 * 256 + 44 = 300. Both at and at + 1 must lie inside the span.
int BigEndian(std::span<const std::uint8_t> bytes, std::size_t at) { return bytes[at] << 8 | bytes[at + 1]; }

std::string TwoDigits(int value) { return (value < 10 ? "0" : "") + std::to_string(value); }

// Reads one byte per drive, with drive 1 at index 0. A drive out of range becomes 1 in the
// caller's variable too, but only once a whole table was found; otherwise the result is 0 and
// drive keeps its value.
int DriveTableEntry(std::uint16_t function, int& drive) {
    const TRealModeRegs answer = core::RealModeInt(Interrupt::Dos, {.ax = function});
    const auto table = TableAt(answer, kDriveTableSize);
    if (table.size() < kDriveTableSize) return 0;
    if (drive < 1 || drive > kDriveTableSize) drive = 1;
    return table[static_cast<std::size_t>(drive - 1)];
}

// A request and a reply, each led by its length word, in conventional memory where the shell can reach them.
struct Exchange {
    // Null when the allocation failed. Call then answers nothing, and Reply must not be used,
    // because it reads the block without a test.
    std::unique_ptr<core::TDosBlock> block;
    std::size_t requestSize;

    // Lays out length word, request, length word and reply space. A 2-byte request with a 256-byte
    // reply asks for 262 bytes: the request starts at 2, the reply's length word at 4 and its data
    // at 6. requestSize includes the first length word, which makes it the offset of the reply
    // part.
    Exchange(std::span<const std::uint8_t> request, std::size_t replySize)
        : block(core::DosAlloc(request.size() + 2 + replySize + 2)), requestSize(request.size() + 2) {
        if (!block) return;
        const auto bytes = block->Bytes();
        bytes[0] = static_cast<std::uint8_t>(request.size());
        bytes[1] = static_cast<std::uint8_t>(request.size() >> 8);
        std::ranges::copy(request, bytes.begin() + 2);
        bytes[requestSize] = static_cast<std::uint8_t>(replySize);
        bytes[requestSize + 1] = static_cast<std::uint8_t>(replySize >> 8);
    }

    // The status in AL, or none when there was no memory for the call.
    std::optional<int> Call(std::uint16_t function) {
        if (!block) return std::nullopt;
        // DS:SI points at the request and ES:DI at the reply. Both lie in the one block, so they
        // share a segment and differ in the offset.
        const TRealModeRegs answer = core::RealModeInt(Interrupt::Dos, {.ax = function,
                                                                        .si = 0,
                                                                        .di = static_cast<std::uint16_t>(requestSize),
                                                                        .ds = block->Segment(),
                                                                        .es = block->Segment()});
        return host::Low(answer.ax);
    }

    std::span<const std::uint8_t> Reply() const { return block->Bytes().subspan(requestSize + 2); }
};

}  // namespace

int GetDriveConnectionId(int& drive) { return DriveTableEntry(kDriveConnectionTable, drive); }

int GetDriveHandle(int& drive) { return DriveTableEntry(kDriveHandleTable, drive); }

// The table is eight slots of 48 bytes, 384 in all, and number 3 starts at byte 96. A number out
// of range is also written back to the caller as 1.
std::string GetFileServerName(int& number) {
    const TRealModeRegs answer = core::RealModeInt(Interrupt::Dos, {.ax = kServerNameTable});
    const auto table = TableAt(answer, kMaxServers * kServerNameSize);
    if (table.size() < kMaxServers * kServerNameSize) return {};
    if (number < 1 || number > kMaxServers) number = 1;
    return TextUpToZero(table.subspan(static_cast<std::size_t>(number - 1) * kServerNameSize, kServerNameSize));
}

std::string GetNetDirPath(std::uint8_t handle, int& status) {
    const std::uint8_t request[] = {kGetDirectoryPath, handle};
    Exchange exchange(request, kPathReply);
    // With no memory for the call, the caller sees status 0xFF and an empty path.
    status = exchange.Call(kDirectoryServices).value_or(0xFF);
    if (!exchange.block) return {};
    const auto reply = exchange.Reply();
    // The first reply byte counts the characters that follow it, so no closing zero is needed.
    return std::string(reinterpret_cast<const char*>(reply.data()) + 1, reply[0]);
}

void SetPreferredConnection(std::uint8_t number) {
    core::RealModeInt(Interrupt::Dos, {.ax = kSetPreferred, .dx = number});
}

int GetConnectionNumber() { return host::Low(core::RealModeInt(Interrupt::Dos, {.ax = kConnectionNumber}).ax); }

FileServerInfo GetFileServerInformation() {
    const std::uint8_t request[] = {kServerInformation};
    Exchange exchange(request, kServerReply);
    FileServerInfo info;
    if (!exchange.Call(kConnectionServices)) return info;
    // The reply: the name in 48 bytes, then versions, counts and levels; words are high byte first.
    const auto reply = exchange.Reply();
    info.name = TextUpToZero(reply.first(kServerNameSize)).substr(0, kMaxServerName);
    info.version = reply[48];
    info.subVersion = reply[49];
    info.maxConnections = BigEndian(reply, 50);
    info.connectionsInUse = BigEndian(reply, 52);
    info.maxVolumes = BigEndian(reply, 54);
    info.revision = reply[56];
    info.sftLevel = reply[57];
    info.ttsLevel = reply[58];
    info.peakConnections = BigEndian(reply, 59);
    return info;
}

ConnectionInfo GetConnectionInformation(std::uint8_t connection) {
    const std::uint8_t request[] = {kConnectionInformation, connection};
    Exchange exchange(request, kConnectionReply);
    ConnectionInfo info;
    const auto status = exchange.Call(kConnectionServices);
    if (!status) return info;
    info.status = *status;
    // The reply: object id (4), object type (2), object name (48), login time (7: year to second, and weekday).
    const auto reply = exchange.Reply();
    std::string id;
    for (int i = 0; i < 4; ++i) id += core::HexByte(reply[static_cast<std::size_t>(i)]);
    // Strips leading zeros but keeps the last digit: 0000001A becomes 1A, while 00000000 loses
    // seven characters and stays 0. The test for "0" below depends on that.
    id.erase(0, std::min(id.find_first_not_of('0'), id.size() - 1));
    info.objectId = id;
    info.objectType = reply[5];
    if (id != "0") {
        info.userName = TextUpToZero(reply.subspan(6, kServerNameSize));
        // Starts after the 4 + 2 + 48 bytes of id, type and name. The second and the weekday are
        // not used.
        const auto time = reply.subspan(54, 7);
        info.loginTime = FormatLoginTime(time[0], time[1], time[2], time[3], time[4]);
    }
    return info;
}

std::string FormatLoginTime(int year, int month, int day, int hour, int minute) {
    const std::string monthName = month >= 1 && month <= 12 ? kMonths[static_cast<std::size_t>(month - 1)] : "???";
    std::string yearText = std::to_string(year);
    if (yearText.size() < 2) yearText.insert(0, 2 - yearText.size(), ' ');
    return TwoDigits(day) + "-" + monthName + "-" + yearText + " " + TwoDigits(hour) + ":" + TwoDigits(minute);
}

}  // namespace disktools
