#include "archives/formats/format.h"
#include "core/streams/bytes.h"

// CHZ: records that each begin with "SCh" and a kind: "D" opens a directory, whose name has its length at 9,
// "d" closes it, and any other is an entry: the packed size at 4, the size at 8, the DOS time at 16 and the length
// of the name at 22, which follows.

namespace archives {
namespace {

constexpr ArchiverDefaults kDefaults{
    .texts = {.packer = "CHARC",
              .unpacker = "CHARC",
              .extract = "-E",
              .extractWithPathnames = "-E",
              .add = "-A -T",
              .move = "-A -T -M",
              .erase = "-D",
              .forceMode = "-Y",
              .sfx = "-S"},
    .listChar = ' ',
    .passDirNames = false,
    .useLfn = false,
};

constexpr std::int64_t kFileRest = 20;
constexpr std::int64_t kDirectoryRest = 6;

bool IsChz(ArcScan& scan) {
    const std::string mark = scan.stream.ReadChars(3);
    scan.stream.Seek(scan.start);
    return scan.stream.Ok() && mark == "SCh";
}

struct ChzReader {
    ArcStatus GetFile(ArcScan& scan, const TArchiver&) {
        core::TStream& stream = scan.stream;
        std::string& prefix = scan.dirPrefix;
        for (;;) {
            if (scan.AtEnd()) return ArcStatus::End;
            const std::int64_t header = stream.GetPos();
            const std::string head = stream.ReadChars(4);
            if (!stream.Ok() || !head.starts_with("SCh")) return ArcStatus::Damaged;
            if (head[3] == 'D') {
                const std::vector<std::uint8_t> fixed = stream.ReadBytes(kDirectoryRest);
                prefix += stream.ReadChars(core::GetLittleEndian<std::uint8_t>(fixed, 5));
                prefix += '\\';
                continue;
            }
            if (head[3] == 'd') {
                if (!prefix.empty()) prefix.pop_back();
                while (!prefix.empty() && prefix.back() != '\\') prefix.pop_back();
                continue;
            }
            const std::vector<std::uint8_t> fixed = stream.ReadBytes(kFileRest);
            if (!stream.Ok()) return ArcStatus::Damaged;
            // The bytes are those at offsets 4 on.
            ArcEntry& entry = scan.entry;
            entry = {};
            entry.packedSize = core::GetLittleEndian<std::uint32_t>(fixed, 0);
            entry.size = core::GetLittleEndian<std::uint32_t>(fixed, 4);
            entry.dateTime = core::GetLittleEndian<std::uint32_t>(fixed, 12);
            entry.name = prefix + stream.ReadChars(core::GetLittleEndian<std::uint16_t>(fixed, 18));
            if (!stream.Ok()) return ArcStatus::Damaged;
            scan.MoveOn(header, stream.GetPos() + static_cast<std::int64_t>(entry.packedSize));
            return ArcStatus::Entry;
        }
    }
};

using TChzArchiver = TFormatArchiver<ChzReader, kChzFormat>;

}  // namespace

const FormatSpec kChzFormat{ArchiverId::Chz,       "CHZ:", 9208, kDefaults, IsChz, TChzArchiver::Make,
                            TChzArchiver::Register};

}  // namespace archives
