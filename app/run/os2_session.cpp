/*
 * Runs a command in an OS/2 session of its own by way of a batch file that is used once.
 * `RunInOs2Session` finds a free name, writes the text from `Os2SessionBatch` under it and passes
 * the path to `StartOs2Session`, which lays the request out as a record and starts the session
 * through the DOS interrupt. The batch file deletes itself at its end, so nothing here removes it
 * once the session has been asked for.
 */
#include "app/run/os2_session.h"

#include <algorithm>
#include <memory>
#include <vector>

#include "app/directories.h"
#include "app/run/batch_file.h"
#include "core/files/file_utils.h"
#include "core/streams/memory_stream.h"
#include "core/system/dpmi.h"
#include "core/system/parameters.h"
#include "core/system/system_info.h"
#include "core/text/numbers.h"
#include "tui/events/keyboard.h"

namespace app {
namespace {

using namespace core;

constexpr std::string_view kLineEnd = "\r\n";
constexpr char kEndOfFile = 0x1A;

// The record of DosStartSession. Its length leaves out the last field, the icon.
constexpr std::uint16_t kRecordLength = 32;
constexpr std::uint16_t kChildSession = 1;
constexpr std::uint16_t kOs2Services = 0x6400;
constexpr std::uint16_t kStartSession = 0x0025;
constexpr std::uint16_t kOs2Key = 0x636C;
constexpr std::uint16_t kGetBootDrive = 0x3305;

struct Session {
    SessionKind kind;
    bool background;
    std::string title;
    std::string program;
    std::string parameters;
};

// Real-mode copies of texts and records, for as long as a call needs them.
class DosCopies {
public:
    // The segment of a copy that is followed by a zero byte.
    std::uint16_t Add(std::span<const std::uint8_t> bytes) {
        // An empty text still gets a block of one byte. A failed allocation stays in the list as a
        // null pointer, which is what `Complete` looks for.
        const auto& block = blocks_.emplace_back(DosAlloc(bytes.size() + 1));
        if (!block) return 0;
        std::copy(bytes.begin(), bytes.end(), block->Bytes().begin());
        return block->Segment();
    }

    // The segment goes into the high half and the offset is zero, so segment 0x1234 gives
    // 0x12340000.
    std::uint32_t FarAddressOf(std::string_view text) { return std::uint32_t{Add(AsBytes(text))} << 16; }
    bool Complete() const { return std::find(blocks_.begin(), blocks_.end(), nullptr) == blocks_.end(); }

private:
    std::vector<std::unique_ptr<TDosBlock>> blocks_;
};

// The fields before the icon must add up to `kRecordLength`: 8 bytes of numbers, 12 of addresses,
// 10 of zeros and 2 for the kind make 32.
void StartOs2Session(const Session& session) {
    DosCopies copies;
    TMemoryStream record;
    record.Write<std::uint16_t>(kRecordLength);
    record.Write<std::uint16_t>(kChildSession);
    record.Write<std::uint16_t>(session.background);
    record.WriteZeros(2);  // tracing
    for (const std::string& text : {session.title, session.program, session.parameters}) {
        record.Write<std::uint32_t>(copies.FarAddressOf(text));
    }
    record.WriteZeros(10);  // the termination queue, the environment and what is inherited
    record.Write(session.kind);
    record.Write<std::uint32_t>(copies.FarAddressOf(""));

    // The record is copied last because it holds the addresses of the other copies. All of them
    // have to live until the interrupt returns, so `copies` belongs to this function.
    const std::uint16_t segment = copies.Add(record.Bytes());
    if (!copies.Complete()) return;
    RealModeInt(host::Interrupt::Dos, {.ax = kOs2Services, .bx = kStartSession, .cx = kOs2Key, .ds = segment});
}

std::string CommandProcessor() {
    if (std::string named = GetEnvCompact("OS2COMSPEC"); !named.empty()) return named;
    const int bootDrive = host::Low(RealModeInt(host::Interrupt::Dos, {.ax = kGetBootDrive}).dx);
    // Drives count from 1, so 3 gives "c:\os2\cmd.exe".
    return static_cast<char>('a' + bootDrive - 1) + std::string(":\\os2\\cmd.exe");
}

std::string FreeBatchName() {
    // A batch file that has not yet deleted itself keeps its number taken, so a second session
    // gets the next one.
    for (int number = 1;; ++number) {
        std::string path = SwapDirectory() + "$QV" + IntToStr(number) + "$.CMD";
        if (!FileExists(path)) return path;
    }
}

}  // namespace

std::string Os2SessionBatch(std::string_view command, bool pause, std::string_view directory, std::string_view path) {
    std::string batch;
    // The drive is changed on a line of its own, since "cd" alone does not switch drives. The
    // directory must therefore begin with a drive: "C:\WORK" gives "@C:".
    batch.append("@").append(directory.substr(0, 2)).append(kLineEnd);
    batch.append("@cd \"").append(directory).append("\"").append(kLineEnd);
    while (!command.empty()) {
        // Pairs are taken from the left: "a;b;;c" becomes the lines "a" and "b;c", and ";;;"
        // becomes a ";" followed by a line end.
        const bool doubled = command.starts_with(";;");
        batch.append(command.front() == ';' && !doubled ? kLineEnd : command.substr(0, 1));
        command.remove_prefix(doubled ? 2 : 1);
    }
    batch.append(kLineEnd);
    if (pause) batch.append("@pause").append(kLineEnd);
    // Deletion and exit share one line, because the command processor reads the file line by line
    // and could not fetch another once it is gone.
    return batch.append("@del \"").append(path).append("\" & exit") + kEndOfFile;
}

void RunInOs2Session(std::string_view command, bool noPause, SessionKind kind) {
    if (!SystemInfo().os2Sessions) return;
    const std::string path = FreeBatchName();
    // NumLock leaves out only the pause. Whether the session starts in the background depends on
    // `noPause` alone.
    const bool pause = !noPause && !tui::ShiftState().Has(host::Modifier::NumLock);
    if (!WriteInstanceFile(path, Os2SessionBatch(command, pause, GetDirEx(), path))) return;
    StartOs2Session({kind, noPause, std::string(command), CommandProcessor(), "/c " + path});
}

}  // namespace app
