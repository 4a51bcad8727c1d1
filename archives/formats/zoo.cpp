#include <set>

#include "archives/formats/format.h"
#include "core/streams/bytes.h"

// ZOO: a text header, then entries in a chain: each header holds the position of the next, and one without a name
// ends it. Deleted entries stay in the file, out of the chain.
//
// 0-3 tag; 4 type; 5 method; 6-9 next header; 10-13 data; 14-15 date; 16-17 time; 18-19 CRC; 20-23 size; 24-27 packed
// size; 38-50 short name; 57 length of the directory that follows at 58.

namespace archives {
namespace {

constexpr ArchiverDefaults kDefaults{
    .texts = {.packer = "ZOO",
              .unpacker = "ZOO",
              .extract = "eo",
              .extractWithPathnames = "xo",
              .add = "a",
              .move = "aM",
              .erase = "D",
              .test = "eN",
              .storeCompression = "+f",
              .bestCompression = "+h"},
    .listChar = ' ',
    .passDirNames = false,
    .useLfn = false,
};

constexpr std::uint32_t kTag = 0xFDC4A7DC;
constexpr std::int64_t kShortName = 38;
constexpr std::int64_t kDirectoryLength = 57;
constexpr std::size_t kLongestName = 78;

bool IsZoo(ArcScan& scan) {
    core::TStream& stream = scan.stream;
    const std::uint32_t tag = stream.Read<std::uint32_t>();
    const std::uint32_t first = stream.Read<std::uint32_t>();
    if (!stream.Ok() || tag != kTag) return false;
    scan.start = first;
    stream.Seek(scan.start);
    return true;
}

class ZooReader {
public:
    ArcStatus GetFile(ArcScan& scan, const TArchiver&) {
        core::TStream& stream = scan.stream;
        const std::int64_t header = stream.GetPos();
        // A chain may lead back; only a header not read before goes on.
        if (!stream.Ok() || !seen_.insert(header).second) return ArcStatus::Damaged;
        const std::vector<std::uint8_t> fixed = stream.ReadBytes(kShortName);
        if (!stream.Ok() || core::GetLittleEndian<std::uint32_t>(fixed, 0) != kTag) return ArcStatus::Damaged;
        ArcEntry& entry = scan.entry;
        entry = {};
        entry.dateTime =
            DosTime(core::GetLittleEndian<std::uint16_t>(fixed, 14), core::GetLittleEndian<std::uint16_t>(fixed, 16));
        entry.size = core::GetLittleEndian<std::uint32_t>(fixed, 20);
        entry.packedSize = core::GetLittleEndian<std::uint32_t>(fixed, 24);
        std::string name = ReadZeroEnded(stream, kLongestName, kLongestName + 1);
        stream.Seek(header + kDirectoryLength);
        const std::uint8_t directoryLength = stream.Read<std::uint8_t>();
        if (directoryLength != 0) {
            std::string directory = stream.ReadChars(directoryLength);
            if (!stream.Ok()) return ArcStatus::Damaged;
            directory.back() = '\\';
            name = directory + name;
        }
        if (!stream.Ok()) return ArcStatus::Damaged;
        if (name.empty()) return ArcStatus::End;
        entry.name = std::move(name);
        stream.Seek(core::GetLittleEndian<std::uint32_t>(fixed, 6));
        return ArcStatus::Entry;
    }

private:
    std::set<std::int64_t> seen_;
};

using TZooArchiver = TFormatArchiver<ZooReader, kZooFormat>;

}  // namespace

const FormatSpec kZooFormat{ArchiverId::Zoo,       "ZOO:", 9222, kDefaults, IsZoo, TZooArchiver::Make,
                            TZooArchiver::Register};

}  // namespace archives
