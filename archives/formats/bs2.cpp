#include "archives/formats/format.h"
#include "core/streams/bytes.h"

// BS2: before each entry a header with the DOS time at 16, the size at 20, the packed size at 24 and at 32 the length
// of the name, which follows. The archive ends with a tail of 6 bytes.

namespace archives {
namespace {

constexpr ArchiverDefaults kDefaults{
    .texts = {.packer = "BS2",
              .unpacker = "BS2",
              .extract = "-xy",
              .extractWithPathnames = "-xy",
              .add = "-ar",
              .move = "-am",
              .garble = "-xg",
              .erase = "-d",
              .test = "-t",
              .sfx = "+s"},
    .listChar = ' ',
    .passDirNames = false,
    .useLfn = false,
};

constexpr std::int64_t kTail = 6;
constexpr std::int64_t kHeaderRest = 27;

bool IsBs2(ArcScan& scan) {
    const std::string mark = scan.stream.ReadChars(4);
    scan.stream.Seek(scan.start);
    return scan.stream.Ok() && mark == "\xD4\x03SB";
}

struct Bs2Reader {
    ArcStatus GetFile(ArcScan& scan, const TArchiver&) {
        core::TStream& stream = scan.stream;
        const std::int64_t header = stream.GetPos();
        stream.Skip(kTail);
        if (!stream.Ok()) return ArcStatus::Damaged;
        if (stream.Eof()) return ArcStatus::End;
        const std::vector<std::uint8_t> fixed = stream.ReadBytes(kHeaderRest);
        if (!stream.Ok()) return ArcStatus::Damaged;
        // The bytes are those at offsets 6 on.
        ArcEntry& entry = scan.entry;
        entry = {};
        entry.dateTime = core::GetLittleEndian<std::uint32_t>(fixed, 10);
        entry.size = core::GetLittleEndian<std::uint32_t>(fixed, 14);
        entry.packedSize = core::GetLittleEndian<std::uint32_t>(fixed, 18);
        entry.name = stream.ReadChars(fixed[26]);
        if (!stream.Ok()) return ArcStatus::Damaged;
        scan.MoveOn(header, stream.GetPos() + static_cast<std::int64_t>(entry.packedSize));
        return ArcStatus::Entry;
    }
};

using TBs2Archiver = TFormatArchiver<Bs2Reader, kBs2Format>;

}  // namespace

const FormatSpec kBs2Format{ArchiverId::Bs2,       "BS2:", 9205, kDefaults, IsBs2, TBs2Archiver::Make,
                            TBs2Archiver::Register};

}  // namespace archives
