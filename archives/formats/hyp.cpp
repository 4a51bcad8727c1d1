#include "archives/formats/format.h"
#include "core/streams/bytes.h"

// HYP: before each entry a header of the signature 1Ah "HP%" or 1Ah "ST%", the packed size, the size, the DOS
// time, and at 21 the length of the name, which follows.

namespace archives {
namespace {

constexpr ArchiverDefaults kDefaults{
    .texts = {.packer = "HYPER",
              .unpacker = "HYPER",
              .extract = "-x",
              .extractWithPathnames = "-x",
              .add = "-a",
              .move = "-m",
              .erase = "-d",
              .includePaths = "-p",
              .recurseSubDirs = "-r"},
    .listChar = ' ',
    .passDirNames = false,
    .useLfn = false,
};

constexpr std::int64_t kHeaderRest = 18;

bool IsHypSignature(std::string_view mark) { return mark == "\x1AHP%" || mark == "\x1AST%"; }

bool IsHyp(ArcScan& scan) {
    const std::string mark = scan.stream.ReadChars(4);
    scan.stream.Seek(scan.start);
    return scan.stream.Ok() && IsHypSignature(mark);
}

struct HypReader {
    ArcStatus GetFile(ArcScan& scan, const TArchiver&) {
        core::TStream& stream = scan.stream;
        if (scan.AtEnd()) return ArcStatus::End;
        const std::int64_t header = stream.GetPos();
        const std::string mark = stream.ReadChars(4);
        if (stream.Ok() && mark.starts_with(std::string_view("\0\0", 2))) return ArcStatus::End;
        if (!stream.Ok() || !IsHypSignature(mark)) return ArcStatus::Damaged;
        const std::vector<std::uint8_t> fixed = stream.ReadBytes(kHeaderRest);
        if (!stream.Ok()) return ArcStatus::Damaged;
        ArcEntry& entry = scan.entry;
        entry = {};
        entry.packedSize = core::GetLittleEndian<std::uint32_t>(fixed, 0);
        entry.size = core::GetLittleEndian<std::uint32_t>(fixed, 4);
        entry.dateTime = core::GetLittleEndian<std::uint32_t>(fixed, 8);
        entry.name = stream.ReadChars(fixed[17]);
        if (!stream.Ok()) return ArcStatus::Damaged;
        scan.MoveOn(header, stream.GetPos() + static_cast<std::int64_t>(entry.packedSize));
        return ArcStatus::Entry;
    }
};

using THypArchiver = TFormatArchiver<HypReader, kHypFormat>;

}  // namespace

const FormatSpec kHypFormat{ArchiverId::Hyp,       "HYP:", 9212, kDefaults, IsHyp, THypArchiver::Make,
                            THypArchiver::Register};

}  // namespace archives
