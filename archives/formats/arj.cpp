#include "archives/detection.h"
#include "archives/formats/format.h"
#include "core/time/dates.h"

// ARJ: a main header and one header for each entry, each beginning with the mark 60h EAh and the size of its basic
// header. A size of 0 ends the archive. The fixed part of a basic header: its length, the archiver's version and the
// least version that unpacks it, the host system, flags, method, file type, a reserved byte, the time (DOS date and
// time, or Unix seconds from a Unix host), the packed and original sizes, CRC-32, the name's position, access mode and
// host data.

namespace archives {
namespace {

constexpr std::uint16_t kHeaderMark = 0xEA60;
constexpr std::int64_t kFixedHeaderLength = 30;
constexpr std::uint8_t kGarbled = 0x01, kOldSecured = 0x02, kSecured = 0x40;
constexpr std::uint8_t kExtendedFilePosition = 0x08;
constexpr std::uint8_t kDirectoryType = 3;
constexpr std::uint8_t kUnixHost = 2;  // keeps its entries' times as Unix seconds

constexpr ArchiverDefaults kDefaults{
    .texts = {.packer = "ARJ",
              .unpacker = "ARJ",
              .extract = "e -p1 -hf4 -v -jycv",
              .extractWithPathnames = "x -p1 -hf4 -v -jycv",
              .add = "a -a -a1",
              .move = "m -a -a1 -p1",
              .garble = "-g",
              .erase = "d -p1",
              .test = "t -v -jycv",
              .excludePaths = "-e",
              .forceMode = "-y",
              .sfx = "-je1",
              .storeCompression = "-m0",
              .fastestCompression = "-m4",
              .fastCompression = "-m3",
              .normalCompression = "-m1",
              .goodCompression = "-jm1 -jh65535",
              .bestCompression = "-jm -jh65535"},
    .listChar = '!',
    .passDirNames = true,
    .useLfn = true,
};

// The main header is followed by another of the same kind.
bool IsArj(ArcScan& scan) {
    core::TStream& stream = scan.stream;
    if (stream.Read<std::uint16_t>() != kHeaderMark) return false;
    const std::uint16_t size = stream.Read<std::uint16_t>();
    stream.Seek(scan.start + size + 10);
    if (stream.Read<std::uint16_t>() != kHeaderMark || !stream.Ok()) return false;
    scan.start += size + 10;
    stream.Seek(scan.start);
    return true;
}

struct ArjReader {
    ArcStatus GetFile(ArcScan& scan, const TArchiver&) { return ReadArjEntry(scan); }
};

using TArjArchiver = TFormatArchiver<ArjReader, kArjFormat>;

}  // namespace

ArcStatus ReadArjEntry(ArcScan& scan) {
    core::TStream& stream = scan.stream;
    if (stream.Read<std::uint16_t>() != kHeaderMark || !stream.Ok()) return ArcStatus::Damaged;
    const std::uint16_t basicSize = stream.Read<std::uint16_t>();
    if (basicSize == 0) return ArcStatus::End;
    const std::int64_t header = stream.GetPos();
    const std::vector<std::uint8_t> fixed = stream.ReadBytes(kFixedHeaderLength);
    const std::uint8_t firstSize = fixed.empty() ? 0 : fixed[0];
    const std::uint8_t flags = core::GetLittleEndian<std::uint8_t>(fixed, 4);
    ArcEntry& entry = scan.entry;
    entry = {};
    const std::uint32_t stamp = core::GetLittleEndian<std::uint32_t>(fixed, 8);
    entry.dateTime = core::GetLittleEndian<std::uint8_t>(fixed, 3) == kUnixHost ? core::UnixToPackedTime(stamp) : stamp;
    entry.packedSize = core::GetLittleEndian<std::uint32_t>(fixed, 12);
    entry.size = core::GetLittleEndian<std::uint32_t>(fixed, 16);
    entry.attr.Set(ArcAttr::Encrypted, (flags & (kGarbled | kOldSecured | kSecured)) != 0);
    entry.attr.Set(ArcAttr::Directory, core::GetLittleEndian<std::uint8_t>(fixed, 6) == kDirectoryType);
    if ((flags & kExtendedFilePosition) != 0 && stream.Read<std::uint32_t>() != 0) entry.attr.Set(ArcAttr::Continued);
    stream.Seek(header + firstSize);
    entry.name = ReadZeroEnded(stream, SIZE_MAX, basicSize);
    if (!stream.Ok()) return ArcStatus::Damaged;
    stream.Seek(header + basicSize + 4);
    for (std::uint16_t extended = stream.Read<std::uint16_t>(); extended != 0 && stream.Ok();
         extended = stream.Read<std::uint16_t>()) {
        stream.Skip(extended + 4);
    }
    scan.MoveOn(header, stream.GetPos() + static_cast<std::int64_t>(entry.packedSize));
    return ArcStatus::Entry;
}

const FormatSpec kArjFormat{ArchiverId::Arj,       "ARJ:", 9204, kDefaults, IsArj, TArjArchiver::Make,
                            TArjArchiver::Register};

}  // namespace archives
