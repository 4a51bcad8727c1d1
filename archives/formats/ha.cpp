/*
 * Recognises HA archives and reads their entries one per call. Detection moves the scan's start
 * past the 4-byte archive header, so the reader begins at the first entry header. Each call fills
 * the shared scan entry and hands on the position of the next header. The entry count is not
 * consulted: the reading ends where a full header can no longer be read.
 */
#include <algorithm>

#include "archives/formats/format.h"
#include "core/streams/bytes.h"

// HA: "HA" and the number of entries, then for each entry a header of the type, the packed and unpacked sizes, a
// CRC-32 and the Unix time, the path and the name, each ending in a zero, and machine-specific data.

namespace archives {
namespace {

constexpr ArchiverDefaults kDefaults{
    .texts = {.packer = "HA",
              .unpacker = "HA",
              .extract = "e",
              .extractWithPathnames = "x",
              .add = "a",
              .move = "am",
              .erase = "d",
              .test = "t",
              .includePaths = "+d",
              .excludePaths = "+e",
              .recurseSubDirs = "+r",
              .storeCompression = "+0",
              .fastestCompression = "+1",
              .fastCompression = "+1",
              .normalCompression = "+1",
              .goodCompression = "+2",
              .bestCompression = "+2"},
    .listChar = ' ',
    .passDirNames = false,
    .useLfn = false,
};

constexpr std::int64_t kHeader = 17;
constexpr std::uint8_t kDirectoryMethod = 14;
// Limits the path and the name together: 50 and 40 characters make 90, and the entry is refused as
// damaged.
constexpr std::size_t kLongestPath = 79;
constexpr std::int64_t kStoredTimeOffset = 4 * 60 * 60;
constexpr char kHaSeparator = '\xFF';

bool IsHa(ArcScan& scan) {
    core::TStream& stream = scan.stream;
    const std::string mark = stream.ReadChars(4);
    const std::vector<std::uint8_t> first = stream.ReadBytes(kHeader);
    if (!stream.Ok() || mark.substr(0, 2) != "HA") return false;
    if (std::uint64_t{core::GetLittleEndian<std::uint32_t>(first, 5)} + 21 >=
        static_cast<std::uint64_t>(stream.GetSize())) {
        return false;
    }
    // The start moves only once the archive is recognised.
    scan.start += 4;
    stream.Seek(scan.start);
    return true;
}

struct HaReader {
    ArcStatus GetFile(ArcScan& scan, const TArchiver&) {
        core::TStream& stream = scan.stream;
        const std::int64_t header = stream.GetPos();
        const std::vector<std::uint8_t> fixed = stream.ReadBytes(kHeader);
        // The archive simply ends: a failed read is its end.
        if (!stream.Ok()) return ArcStatus::End;
        ArcEntry& entry = scan.entry;
        // Clears the attribute too, which is set below for directories only and would otherwise
        // carry over to the next file.
        entry = {};
        entry.packedSize = core::GetLittleEndian<std::uint32_t>(fixed, 1);
        entry.size = core::GetLittleEndian<std::uint32_t>(fixed, 5);
        // Widened before the subtraction, so a stored time under 14400 seconds goes negative
        // instead of wrapping.
        entry.dateTime =
            core::UnixToPackedTime(std::int64_t{core::GetLittleEndian<std::uint32_t>(fixed, 13)} - kStoredTimeOffset);
        const std::string path = ReadZeroEnded(stream, kLongestPath + 1);
        const std::string name = ReadZeroEnded(stream, kLongestPath + 1);
        if (path.size() + name.size() > kLongestPath) return ArcStatus::Damaged;
        // Joined with nothing between them, so any separator must come from the stored path
        // itself.
        entry.name = path + name;
        std::ranges::replace(entry.name, kHaSeparator, '\\');
        // Only the low four bits hold the method: a type byte of 2Eh gives 14, a directory.
        if ((fixed[0] & 0x0F) == kDirectoryMethod) entry.attr = ArcAttr::Directory;
        const std::uint8_t machineData = stream.Read<std::uint8_t>();
        // The machine data and the packed data both lie ahead. With the position at 29 after the
        // length byte, 100 packed bytes and 2 of machine data, the next header is at 131. Ending
        // exactly at the stream's size is allowed, as the last entry does.
        const std::int64_t next = stream.GetPos() + static_cast<std::int64_t>(entry.packedSize) + machineData;
        if (!stream.Ok() || next > stream.GetSize()) return ArcStatus::Damaged;
        scan.MoveOn(header, next);
        return ArcStatus::Entry;
    }
};

using THaArchiver = TFormatArchiver<HaReader, kHaFormat>;

}  // namespace

const FormatSpec kHaFormat{ArchiverId::Ha, "HA:", 9209, kDefaults, IsHa, THaArchiver::Make, THaArchiver::Register};

}  // namespace archives
