/*
 * Recognises an ACE archive and reads its entries one at a time. IsAce moves the start of the scan
 * past the main header, so that the first GetFile begins at a block. Each call then walks on over
 * blocks of other types until it has filled the scan's entry from a file block, or has met the end
 * or a block that is cut short.
 */
#include "archives/formats/format.h"
#include "core/streams/bytes.h"

// ACE: a main header that holds "**ACE**", then blocks, each with its size and type; the file blocks are the entries.

namespace archives {
namespace {

constexpr ArchiverDefaults kDefaults{
    .texts = {.packer = "ACE",
              .unpacker = "ACE",
              .extract = "e",
              .extractWithPathnames = "x",
              .add = "a",
              .move = "m",
              .garble = "-p",
              .erase = "d",
              .test = "t",
              .excludePaths = "-ep",
              .recoveryRecord = "-rr",
              .sfx = "-sfx",
              .solid = "-s",
              .storeCompression = "-m0",
              .fastestCompression = "-m1",
              .fastCompression = "-m2",
              .normalCompression = "-m3",
              .goodCompression = "-m4",
              .bestCompression = "-m5"},
    .listChar = '@',
    .passDirNames = false,
    .useLfn = true,
};

constexpr std::uint8_t kFileBlock = 1;
constexpr std::uint16_t kPassword = 0x4000;
// Reaches through the name's length at offset 33, so the name itself is the next thing in the
// stream.
constexpr std::int64_t kBlockHead = 35;

bool IsAce(ArcScan& scan) {
    core::TStream& stream = scan.stream;
    const std::vector<std::uint8_t> head = stream.ReadBytes(7);
    const std::string mark = stream.ReadChars(7);
    if (!stream.Ok() || mark != "**ACE**" || head[4] != 0) return false;
    // The size stored at offset 2 doesn't count the four bytes up to its own end, hence the 4: a
    // size of 49 moves the start on by 53.
    scan.start += core::GetLittleEndian<std::uint16_t>(head, 2) + 4;
    stream.Seek(scan.start);
    return true;
}

struct AceReader {
    ArcStatus GetFile(ArcScan& scan, const TArchiver&) {
        core::TStream& stream = scan.stream;
        for (;;) {
            // Running out exactly between two blocks is the normal end; running out inside a
            // block's head is damage.
            if (scan.AtEnd()) return ArcStatus::End;
            const std::int64_t block = stream.GetPos();
            const std::vector<std::uint8_t> head = stream.ReadBytes(kBlockHead);
            if (!stream.Ok()) return ArcStatus::Damaged;
            const auto headSize = core::GetLittleEndian<std::uint16_t>(head, 2);
            const auto flags = core::GetLittleEndian<std::uint16_t>(head, 5);
            const auto packed = core::GetLittleEndian<std::uint32_t>(head, 7);
            // The sum is made in 64 bits, so a large packed size can't wrap it. A block at 100
            // with a header size of 50 and 1000 packed bytes puts the next one at 1154.
            const std::int64_t next = block + headSize + 4 + packed;
            if (head[4] == kFileBlock) {
                ArcEntry& entry = scan.entry;
                entry = {};
                entry.name = stream.ReadChars(core::GetLittleEndian<std::uint16_t>(head, 33));
                if (!stream.Ok()) return ArcStatus::Damaged;
                entry.packedSize = packed;
                entry.size = core::GetLittleEndian<std::uint32_t>(head, 11);
                entry.dateTime = core::GetLittleEndian<std::uint32_t>(head, 15);
                entry.attr = FromDosAttributes(head[19]);
                // Comes after the DOS attributes are assigned, which would otherwise overwrite the
                // flag.
                entry.attr.Set(ArcAttr::Encrypted, (flags & kPassword) != 0);
                scan.MoveOn(block, next);
                return ArcStatus::Entry;
            }
            scan.MoveOn(block, next);
        }
    }
};

using TAceArchiver = TFormatArchiver<AceReader, kAceFormat>;

}  // namespace

const FormatSpec kAceFormat{ArchiverId::Ace,       "ACE:", 9201, kDefaults, IsAce, TAceArchiver::Make,
                            TAceArchiver::Register};

}  // namespace archives
