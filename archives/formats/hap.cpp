#include "archives/formats/format.h"
#include "core/streams/bytes.h"

// HAP: a header before each entry: a byte, the signature 8Eh 68h 4Ah 57h, the packed size, an attribute byte at 18,
// the DOS time at 19, the size at 23 and the name from 27, ending in a zero. The packed data starts with 15h or 16h.

namespace archives {
namespace {

constexpr ArchiverDefaults kDefaults{
    .texts = {.packer = "HAP3",
              .unpacker = "PAH3",
              .extract = "e",
              .extractWithPathnames = "x",
              .add = "a",
              .move = "a",
              .erase = "d",
              .test = "t"},
    .listChar = ' ',
    .passDirNames = false,
    .useLfn = false,
};

constexpr std::int64_t kHeader = 27;
constexpr std::size_t kLongestName = 78;
constexpr std::string_view kSignature{"\x8E\x68\x4A\x57", 4};

bool IsHap(ArcScan& scan) {
    const std::string mark = scan.stream.ReadChars(4);
    if (!scan.stream.Ok() || mark != "\x91\x33HF") return false;
    scan.start += 14;
    scan.stream.Seek(scan.start);
    return true;
}

struct HapReader {
    ArcStatus GetFile(ArcScan& scan, const TArchiver&) {
        core::TStream& stream = scan.stream;
        if (scan.AtEnd()) return ArcStatus::End;
        const std::int64_t header = stream.GetPos();
        const std::vector<std::uint8_t> fixed = stream.ReadBytes(kHeader);
        if (!stream.Ok() || core::AsText(fixed).substr(1, 4) != kSignature) return ArcStatus::Damaged;
        ArcEntry& entry = scan.entry;
        entry = {};
        entry.packedSize = core::GetLittleEndian<std::uint32_t>(fixed, 5);
        entry.attr = FromDosAttributes(fixed[18]);
        entry.dateTime = core::GetLittleEndian<std::uint32_t>(fixed, 19);
        entry.size = core::GetLittleEndian<std::uint32_t>(fixed, 23);
        entry.name = ReadZeroEnded(stream, kLongestName, kLongestName);
        for (std::uint8_t c = 0; c != 0x15 && c != 0x16;) {
            c = stream.Read<std::uint8_t>();
            if (!stream.Ok()) return ArcStatus::Damaged;
        }
        scan.MoveOn(header, stream.GetPos() - 1 + static_cast<std::int64_t>(entry.packedSize));
        return ArcStatus::Entry;
    }
};

using THapArchiver = TFormatArchiver<HapReader, kHapFormat>;

}  // namespace

const FormatSpec kHapFormat{ArchiverId::Hap,       "HAP:", 9210, kDefaults, IsHap, THapArchiver::Make,
                            THapArchiver::Register};

}  // namespace archives
