/*
 * Recognises ARC and PAK archives and reads their entries from the chain of headers. The mark is a
 * single byte, so IsArc also weighs the method, the name and both sizes of the first header before
 * it accepts the file. It leaves the start of the scan where it was, since that header already
 * belongs to the first entry GetFile returns.
 */
#include "archives/formats/format.h"
#include "core/streams/bytes.h"

// ARC and PAK: before each entry a header of the mark 1Ah, the method, a name of 13 bytes, the packed size, the DOS
// date and time, a CRC and the size. Method 0 ends the archive.

namespace archives {
namespace {

constexpr ArchiverDefaults kDefaults{
    .texts = {.packer = "PAK",
              .unpacker = "PAK",
              .extract = "E",
              .extractWithPathnames = "E /WA",
              .add = "A",
              .move = "A /M",
              .garble = "/G",
              .erase = "D",
              .test = "T",
              .sfx = "/EXE",
              .recurseSubDirs = "/I",
              .fastestCompression = "/C",
              .fastCompression = "/S",
              .normalCompression = "/ZS /BUGS",
              .goodCompression = "/CR",
              .bestCompression = "/O"},
    .listChar = '@',
    .passDirNames = false,
    .useLfn = false,
};

constexpr std::uint8_t kMark = 0x1A;
// The first method number that is refused: 0 to 19 pass.
constexpr std::uint8_t kLastMethod = 20;
constexpr std::int64_t kHeader = 29;
constexpr std::size_t kNameField = 13;

bool IsArc(ArcScan& scan) {
    const std::vector<std::uint8_t> head = scan.stream.ReadBytes(kHeader);
    scan.stream.Seek(scan.start);
    if (!scan.stream.Ok() || head[0] != kMark || head[1] >= kLastMethod) return false;
    // The name ends at its first zero byte or fills all 13. A control character in it, or fewer
    // than two characters, means that this is no such archive.
    std::size_t length = 0;
    while (length < kNameField && head[2 + length] != 0) {
        if (head[2 + length] < 0x20) return false;
        ++length;
    }
    // Read as signed, so a size of 2 GB or more counts as negative and is refused.
    return length >= 2 && core::GetLittleEndian<std::int32_t>(head, 15) >= 0 &&
           core::GetLittleEndian<std::int32_t>(head, 25) >= 0;
}

struct ArcReader {
    ArcStatus GetFile(ArcScan& scan, const TArchiver&) {
        core::TStream& stream = scan.stream;
        const std::int64_t header = stream.GetPos();
        const std::uint8_t mark = stream.Read<std::uint8_t>();
        const std::uint8_t method = stream.Read<std::uint8_t>();
        // Has to be tested before the rest of the header is read, because the closing mark and
        // method may be the last two bytes of the file. A failed read isn't taken for the end but
        // falls through to Damaged.
        if (stream.Ok() && mark == kMark && method == 0) return ArcStatus::End;
        // The mark and the method are already consumed, so offsets here are two lower than in
        // IsArc: the packed size is at 13, not 15.
        const std::vector<std::uint8_t> fixed = stream.ReadBytes(kHeader - 2);
        if (!stream.Ok() || mark != kMark) return ArcStatus::Damaged;
        ArcEntry& entry = scan.entry;
        entry = {};
        const std::string_view field = core::AsText(std::span(fixed).first(kNameField));
        // With no zero byte in the field, find gives npos and the name takes all 13 bytes.
        entry.name = field.substr(0, field.find('\0'));
        entry.packedSize = core::GetLittleEndian<std::uint32_t>(fixed, 13);
        entry.dateTime =
            DosTime(core::GetLittleEndian<std::uint16_t>(fixed, 17), core::GetLittleEndian<std::uint16_t>(fixed, 19));
        entry.size = core::GetLittleEndian<std::uint32_t>(fixed, 23);
        // The stream stands just behind the header, where the packed data begins: a header at 0
        // with 100 packed bytes puts the next one at 129.
        scan.MoveOn(header, stream.GetPos() + static_cast<std::int64_t>(entry.packedSize));
        return ArcStatus::Entry;
    }
};

using TArcArchiver = TFormatArchiver<ArcReader, kArcFormat>;

}  // namespace

const FormatSpec kArcFormat{ArchiverId::Arc,       "ARC:", 9203, kDefaults, IsArc, TArcArchiver::Make,
                            TArcArchiver::Register};

}  // namespace archives
