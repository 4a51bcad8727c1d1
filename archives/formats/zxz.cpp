/*
 * Recognises the archive by the header in front of it, then lists the packed files one after
 * another. IsZxz moves scan.start past the first 17 bytes, and GetFile continues from wherever the
 * stream stands. An implausible header counts as the end, not as damage, so that filler after the
 * last file stops the listing quietly.
 */
#include "archives/formats/format.h"
#include "core/streams/bytes.h"

// ZXZ: ZX Spectrum files of TR-DOS, each with a header of 22 bytes: a name of 8 blank-padded characters, a type
// letter, the start field, the length, a count of sectors, the packed size, a CRC, the method and flags. The packed
// data follows. Zero bytes that fill a disk image end the archive.

namespace archives {
namespace {

constexpr ArchiverDefaults kDefaults{
    .texts = {.packer = "ZXZIP386", .unpacker = "ZXUNZIP", .add = "-start8224", .test = "-t"},
    .listChar = ' ',
    .passDirNames = false,
    .useLfn = false,
};

constexpr std::int64_t kHeader = 22;
constexpr std::int64_t kLastHeaderEnd = 0xFF00;
constexpr std::uint8_t kLastMethod = 3;
constexpr std::int64_t kSector = 256;

bool IsZxz(ArcScan& scan) {
    const std::vector<std::uint8_t> head = scan.stream.ReadBytes(15);
    if (!scan.stream.Ok() || core::AsText(head).substr(8, 3) != "ZIP") return false;
    const auto w = core::GetLittleEndian<std::uint16_t>(head, 13);
    // The word at 13 must be the length at 11 rounded up to whole sectors: a length of 291 needs
    // 512, with a low byte of 0. The cast lets the difference wrap for lengths close to 64 KiB.
    if (static_cast<std::uint16_t>(w - core::GetLittleEndian<std::uint16_t>(head, 11)) > 255 || head[13] != 0) {
        return false;
    }
    scan.start += 17;
    scan.stream.Seek(scan.start);
    return true;
}

std::string TrimRight(std::string text) {
    while (!text.empty() && text.back() == ' ') text.pop_back();
    return text;
}

struct ZxzReader {
    ArcStatus GetFile(ArcScan& scan, const TArchiver&) {
        core::TStream& stream = scan.stream;
        const std::int64_t header = stream.GetPos();
        const std::vector<std::uint8_t> fixed = stream.ReadBytes(kHeader);
        if (!stream.Ok() || stream.GetPos() > kLastHeaderEnd) return ArcStatus::Damaged;
        const std::uint8_t type = fixed[8];
        const std::uint8_t start1 = fixed[9], start2 = fixed[10];
        const auto length = core::GetLittleEndian<std::uint16_t>(fixed, 11);
        const std::uint8_t sectors = fixed[13];
        const auto packed = core::GetLittleEndian<std::uint16_t>(fixed, 14);
        if (fixed[0] < 0x20 || sectors * kSector < packed || header + packed - 17 > stream.GetSize() ||
            fixed[20] > kLastMethod || sectors == 0) {
            return ArcStatus::End;
        }
        ArcEntry& entry = scan.entry;
        entry = {};
        const auto outside = [](std::uint8_t c) { return c < 0x20 || c > 0x7F; };
        // Name "GAME", type T and start bytes "XT" become "GAME.TXT"; a start byte outside 20h to
        // 7Fh leaves "GAME.T".
        entry.name = TrimRight(std::string(core::AsText(fixed).substr(0, 8))) + "." + static_cast<char>(type);
        if (type != 'B' && !outside(start1) && !outside(start2))
            entry.name += {static_cast<char>(start1), static_cast<char>(start2)};
        // Printable start bytes can be blanks, which would otherwise stay at the end of the name.
        entry.name = TrimRight(entry.name);
        entry.packedSize = packed;
        // Sectors needed, rounded up: 291 + 256 = 547 gives 2, and 512 stays 2. Above FF00h the
        // sum wraps to 0 sectors, which never matches, so the size comes from the sector count.
        const std::uint16_t needed = static_cast<std::uint16_t>(((length & 0xFF) != 0 ? length + 256 : length)) / 256;
        if (sectors == needed) {
            // For type B the start field holds the size less 4: 500 there gives 504.
            entry.size = type == 'B' ? std::uint64_t{core::GetLittleEndian<std::uint16_t>(fixed, 9)} + 4 : length;
        } else {
            entry.size = std::uint64_t{sectors} * kSector;
        }
        scan.MoveOn(header, stream.GetPos() + packed);
        return ArcStatus::Entry;
    }
};

using TZxzArchiver = TFormatArchiver<ZxzReader, kZxzFormat>;

}  // namespace

const FormatSpec kZxzFormat{ArchiverId::Zxz,       "ZXZ:", 9223, kDefaults, IsZxz, TZxzArchiver::Make,
                            TZxzArchiver::Register};

}  // namespace archives
