#include "archives/formats/format.h"
#include "core/streams/bytes.h"

// QRK: a header of 8 bytes, then before each entry 3 bytes, the length of the name, the name, and 17 bytes of the
// attributes, a spare byte, the DOS time, the size and the packed size.

namespace archives {
namespace {

constexpr ArchiverDefaults kDefaults{
    .texts = {.packer = "QuArk",
              .unpacker = "QuArk",
              .extract = "e",
              .extractWithPathnames = "x",
              .add = "a",
              .move = "m",
              .garble = "-g",
              .erase = "d",
              .test = "t",
              .forceMode = "-y",
              .sfx = "-s"},
    .listChar = ' ',
    .passDirNames = false,
    .useLfn = false,
};

constexpr std::int64_t kTrailer = 17;

bool IsQrk(ArcScan& scan) {
    const std::string mark = scan.stream.ReadChars(4);
    if (!scan.stream.Ok() || mark != std::string_view("\x37\x04\x10\x00", 4)) return false;
    scan.start += 8;
    scan.stream.Seek(scan.start);
    return true;
}

struct QrkReader {
    ArcStatus GetFile(ArcScan& scan, const TArchiver&) {
        core::TStream& stream = scan.stream;
        if (scan.AtEnd()) return ArcStatus::End;
        const std::int64_t header = stream.GetPos();
        const std::vector<std::uint8_t> head = stream.ReadBytes(4);
        if (!stream.Ok() || head[3] == 0) return ArcStatus::Damaged;
        ArcEntry& entry = scan.entry;
        entry = {};
        entry.name = stream.ReadChars(head[3]);
        const std::vector<std::uint8_t> fixed = stream.ReadBytes(kTrailer);
        if (!stream.Ok()) return ArcStatus::Damaged;
        entry.attr = FromDosAttributes(fixed[0]);
        entry.dateTime = core::GetLittleEndian<std::uint32_t>(fixed, 2);
        entry.size = core::GetLittleEndian<std::uint32_t>(fixed, 6);
        entry.packedSize = core::GetLittleEndian<std::uint32_t>(fixed, 10);
        scan.MoveOn(header, stream.GetPos() + static_cast<std::int64_t>(entry.packedSize));
        return ArcStatus::Entry;
    }
};

using TQrkArchiver = TFormatArchiver<QrkReader, kQrkFormat>;

}  // namespace

const FormatSpec kQrkFormat{ArchiverId::Qrk,       "QRK:", 9215, kDefaults, IsQrk, TQrkArchiver::Make,
                            TQrkArchiver::Register};

}  // namespace archives
