#include "archives/formats/format.h"
#include "core/streams/bytes.h"

// SQZ: "HLSQZ" and a header of 8 bytes, then blocks, each beginning with its length: 18 and more is an entry,
// less a comment or another block, 0 the end.
//
// Entry: 0 length L; 3-6 packed size; 7-10 size; 11-14 DOS time; 15 attributes; the name is L - 18 bytes from 20.

namespace archives {
namespace {

constexpr ArchiverDefaults kDefaults{
    .texts = {.packer = "SQZ",
              .unpacker = "SQZ",
              .extract = "e",
              .extractWithPathnames = "x",
              .add = "a",
              .move = "a",
              .erase = "d",
              .test = "t",
              .sfx = "s",
              .storeCompression = "-m0",
              .fastestCompression = "-m1",
              .fastCompression = "-m2",
              .normalCompression = "-m4",
              .goodCompression = "-m4",
              .bestCompression = "-m4"},
    .listChar = '@',
    .passDirNames = false,
    .useLfn = false,
};

constexpr std::uint8_t kEntryHeader = 18;
constexpr std::size_t kLongestName = 79;

bool IsSqz(ArcScan& scan) {
    const std::string mark = scan.stream.ReadChars(5);
    if (!scan.stream.Ok() || mark != "HLSQZ") return false;
    scan.start += 8;
    scan.stream.Seek(scan.start);
    return true;
}

struct SqzReader {
    ArcStatus GetFile(ArcScan& scan, const TArchiver&) {
        core::TStream& stream = scan.stream;
        for (;;) {
            const std::int64_t header = stream.GetPos();
            const std::uint8_t length = stream.Read<std::uint8_t>();
            if (!stream.Ok()) return ArcStatus::Damaged;
            if (length == 0) return ArcStatus::End;
            if (length < kEntryHeader) {
                stream.Skip(stream.Read<std::uint16_t>());
                continue;
            }
            const std::vector<std::uint8_t> fixed = stream.ReadBytes(length + 1);
            if (!stream.Ok()) return ArcStatus::Damaged;
            // The bytes are those at offsets 1 on.
            ArcEntry& entry = scan.entry;
            entry = {};
            entry.packedSize = core::GetLittleEndian<std::uint32_t>(fixed, 2);
            entry.size = core::GetLittleEndian<std::uint32_t>(fixed, 6);
            entry.dateTime = core::GetLittleEndian<std::uint32_t>(fixed, 10);
            entry.attr = FromDosAttributes(fixed[14]);
            entry.name = core::AsText(fixed).substr(19, length - kEntryHeader);
            if (entry.name.size() > kLongestName) return ArcStatus::Damaged;
            scan.MoveOn(header, stream.GetPos() + static_cast<std::int64_t>(entry.packedSize));
            return ArcStatus::Entry;
        }
    }
};

using TSqzArchiver = TFormatArchiver<SqzReader, kSqzFormat>;

}  // namespace

const FormatSpec kSqzFormat{ArchiverId::Sqz,       "SQZ:", 9217, kDefaults, IsSqz, TSqzArchiver::Make,
                            TSqzArchiver::Register};

}  // namespace archives
