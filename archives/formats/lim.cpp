#include "archives/formats/format.h"
#include "core/streams/bytes.h"

// LIM: records that each begin with a mark. F123h is an entry: attributes at 5, the DOS time at 6, the size at 13,
// the packed size at 17 and its name from 25, ending in a zero; D180h names the directory of the entries that follow;
// F813h followed by 05h ends the archive.

namespace archives {
namespace {

constexpr ArchiverDefaults kDefaults{
    .texts = {.packer = "LIMIT",
              .unpacker = "LIMIT",
              .extract = "e",
              .extractWithPathnames = "e -p",
              .add = "a -whs",
              .move = "m -whs",
              .erase = "Del",
              .test = "t",
              .includePaths = "-p",
              .forceMode = "-y",
              .recurseSubDirs = "-r",
              .storeCompression = "-m0",
              .fastestCompression = "-ms",
              .fastCompression = "-ms",
              .normalCompression = "-m1",
              .goodCompression = "-mx",
              .bestCompression = "-mx"},
    .listChar = '@',
    .passDirNames = false,
    .useLfn = false,
};

constexpr std::uint16_t kFileRecord = 0xF123;
constexpr std::uint16_t kDirectoryRecord = 0xD180;
constexpr std::uint16_t kEndRecord = 0xF813;
constexpr std::uint8_t kEndMark = 0x05;
constexpr std::int64_t kFileRest = 21;
constexpr std::size_t kLongestText = 79;
constexpr std::uint8_t kDirectoryAttr = 0x10;

bool IsLim(ArcScan& scan) {
    core::TStream& stream = scan.stream;
    const std::string head = stream.ReadChars(8);
    const std::string next = stream.ReadChars(7);
    if (!stream.Ok() || head.substr(0, 5) != std::string_view("LM\x1A\x08\x00", 5)) return false;
    if (next[5] != '\x23' || next[6] != '\xF1') return false;
    scan.start += 13;
    stream.Seek(scan.start);
    return true;
}

struct LimReader {
    ArcStatus GetFile(ArcScan& scan, const TArchiver&) {
        core::TStream& stream = scan.stream;
        for (;;) {
            const std::int64_t header = stream.GetPos();
            const std::uint16_t mark = stream.Read<std::uint16_t>();
            const std::vector<std::uint8_t> next = stream.ReadBytes(2);
            if (!stream.Ok()) return ArcStatus::Damaged;
            if (mark == kEndRecord && next[0] == kEndMark) return ArcStatus::End;
            if (mark == kDirectoryRecord) {
                scan.dirPrefix = ReadZeroEnded(stream, kLongestText, kLongestText);
                continue;
            }
            if (mark != kFileRecord) return ArcStatus::Damaged;
            const std::vector<std::uint8_t> fixed = stream.ReadBytes(kFileRest);
            if (!stream.Ok()) return ArcStatus::Damaged;
            // The bytes are those at offsets 4 on.
            const std::string name = ReadZeroEnded(stream, kLongestText, kLongestText);
            if (!stream.Ok()) return ArcStatus::Damaged;
            if ((fixed[1] & kDirectoryAttr) != 0) continue;
            ArcEntry& entry = scan.entry;
            entry = {};
            entry.dateTime = core::GetLittleEndian<std::uint32_t>(fixed, 2);
            entry.size = core::GetLittleEndian<std::uint32_t>(fixed, 9);
            entry.packedSize = core::GetLittleEndian<std::uint32_t>(fixed, 13);
            entry.name = scan.dirPrefix + "\\" + name;
            scan.MoveOn(header, stream.GetPos() + static_cast<std::int64_t>(entry.packedSize));
            return ArcStatus::Entry;
        }
    }
};

using TLimArchiver = TFormatArchiver<LimReader, kLimFormat>;

}  // namespace

const FormatSpec kLimFormat{ArchiverId::Lim,       "LIM:", 9214, kDefaults, IsLim, TLimArchiver::Make,
                            TLimArchiver::Register};

}  // namespace archives
