#include "archives/formats/format.h"
#include "core/streams/bytes.h"

// BSA: before each entry a header of a byte, 00h AEh, 00h or 07h, the packed size, the size, the DOS time and at 22
// the length of the name, which follows; one byte follows the packed data. Two zero bytes end the archive.

namespace archives {
namespace {

constexpr ArchiverDefaults kDefaults{
    .texts = {.packer = "BSARC",
              .unpacker = "BSARC",
              .extract = "-xy",
              .extractWithPathnames = "-xy",
              .add = "-ar",
              .move = "-am",
              .garble = "-xg",
              .erase = "-D",
              .test = "-t",
              .sfx = "+s",
              .fastestCompression = "+q"},
    .listChar = ' ',
    .passDirNames = false,
    .useLfn = false,
};

constexpr std::int64_t kHeaderRest = 19;

bool IsBsaMark(std::span<const std::uint8_t> head) {
    return head[1] == 0x00 && head[2] == 0xAE && (head[3] == 0x00 || head[3] == 0x07);
}

bool IsBsa(ArcScan& scan) {
    const std::vector<std::uint8_t> head = scan.stream.ReadBytes(4);
    scan.stream.Seek(scan.start);
    return scan.stream.Ok() && IsBsaMark(head);
}

struct BsaReader {
    ArcStatus GetFile(ArcScan& scan, const TArchiver&) {
        core::TStream& stream = scan.stream;
        if (scan.AtEnd()) return ArcStatus::End;
        const std::int64_t header = stream.GetPos();
        const std::vector<std::uint8_t> head = stream.ReadBytes(4);
        if (!stream.Ok()) return ArcStatus::Damaged;
        if (head[0] == 0 && head[1] == 0) return ArcStatus::End;
        if (!IsBsaMark(head)) return ArcStatus::Damaged;
        const std::vector<std::uint8_t> fixed = stream.ReadBytes(kHeaderRest);
        if (!stream.Ok()) return ArcStatus::Damaged;
        // The bytes are those at offsets 4 on.
        ArcEntry& entry = scan.entry;
        entry = {};
        entry.packedSize = core::GetLittleEndian<std::uint32_t>(fixed, 0);
        entry.size = core::GetLittleEndian<std::uint32_t>(fixed, 4);
        entry.dateTime = core::GetLittleEndian<std::uint32_t>(fixed, 8);
        entry.name = stream.ReadChars(fixed[18]);
        if (!stream.Ok()) return ArcStatus::Damaged;
        scan.MoveOn(header, stream.GetPos() + static_cast<std::int64_t>(entry.packedSize) + 1);
        return ArcStatus::Entry;
    }
};

using TBsaArchiver = TFormatArchiver<BsaReader, kBsaFormat>;

}  // namespace

const FormatSpec kBsaFormat{ArchiverId::Bsa,       "BSA:", 9206, kDefaults, IsBsa, TBsaArchiver::Make,
                            TBsaArchiver::Register};

}  // namespace archives
