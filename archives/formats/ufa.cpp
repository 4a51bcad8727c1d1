/*
 * Checks the archive header, then walks the entries from one header to the next. IsUfa moves
 * scan.start and the stream past the archive header, and GetFile takes the stream's position as
 * the start of an entry, so each call depends on the position that the one before it left.
 */
#include "archives/formats/format.h"
#include "core/streams/bytes.h"

// UFA: "UFA" and a header of 8 bytes, then a header of 56 bytes before each entry: the DOS time at 42, the packed
// size at 46, the size at 50 and the length of the name, which follows, at 54.

namespace archives {
namespace {

constexpr ArchiverDefaults kDefaults{
    .texts = {.packer = "UFA",
              .unpacker = "UFA",
              .extract = "e",
              .extractWithPathnames = "x",
              .add = "a",
              .move = "a",
              .garble = "-g",
              .erase = "d",
              .test = "t",
              .forceMode = "-y",
              .solid = "-s",
              .storeCompression = "-m0",
              .fastCompression = "-mq",
              .bestCompression = "-mx"},
    .listChar = ' ',
    .passDirNames = false,
    .useLfn = true,
};

constexpr std::int64_t kHeader = 56;
constexpr std::uint16_t kLongestStoredName = 512;

bool IsUfa(ArcScan& scan) {
    const std::vector<std::uint8_t> head = scan.stream.ReadBytes(7);
    // An archive with bit 0 of byte 6 set is refused even when the tag is right.
    if (!scan.stream.Ok() || core::AsText(head).substr(0, 3) != "UFA" || (head[6] & 0x01) != 0) return false;
    scan.start += 8;
    scan.stream.Seek(scan.start);
    return true;
}

struct UfaReader {
    ArcStatus GetFile(ArcScan& scan, const TArchiver&) {
        core::TStream& stream = scan.stream;
        if (scan.AtEnd()) return ArcStatus::End;
        const std::int64_t header = stream.GetPos();
        const std::vector<std::uint8_t> fixed = stream.ReadBytes(kHeader);
        const auto nameLength = core::GetLittleEndian<std::uint16_t>(fixed, 54);
        // The length is checked before the name is read, so a broken header cannot ask for more
        // than 512 bytes.
        if (!stream.Ok() || nameLength > kLongestStoredName) return ArcStatus::Damaged;
        ArcEntry& entry = scan.entry;
        entry = {};
        entry.name = stream.ReadChars(nameLength);
        if (!stream.Ok() || entry.name.empty()) return ArcStatus::Damaged;
        entry.dateTime = core::GetLittleEndian<std::uint32_t>(fixed, 42);
        entry.packedSize = core::GetLittleEndian<std::uint32_t>(fixed, 46);
        entry.size = core::GetLittleEndian<std::uint32_t>(fixed, 50);
        // The next header follows the packed data: a header at 8 with a 9-byte name and 100 packed
        // bytes puts it at 8 + 56 + 9 + 100 = 173.
        scan.MoveOn(header, stream.GetPos() + static_cast<std::int64_t>(entry.packedSize));
        return ArcStatus::Entry;
    }
};

using TUfaArchiver = TFormatArchiver<UfaReader, kUfaFormat>;

}  // namespace

const FormatSpec kUfaFormat{ArchiverId::Ufa,       "UFA:", 9220, kDefaults, IsUfa, TUfaArchiver::Make,
                            TUfaArchiver::Register};

}  // namespace archives
