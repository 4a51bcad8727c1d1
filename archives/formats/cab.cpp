#include <optional>

#include "archives/formats/format.h"
#include "core/streams/bytes.h"

// CAB: a cabinet header of 36 bytes that says where the file entries begin and how many there are; each entry is 16
// bytes and a name that ends in a zero. The data lies apart, in folders, so an entry's packed size is its size.

namespace archives {
namespace {

constexpr ArchiverDefaults kDefaults{
    .texts = {.unpacker = "EXTRACT", .extract = "/A /L .\\", .extractWithPathnames = "/A /L .\\"},
    .listChar = ' ',
    .passDirNames = false,
    .useLfn = true,
};

constexpr std::int64_t kCabinetHeader = 36;
constexpr std::int64_t kFileEntry = 16;
// The format's own limit is 256 bytes with the zero.
constexpr std::size_t kLongestName = 255;

bool IsCab(ArcScan& scan) {
    core::TStream& stream = scan.stream;
    const std::vector<std::uint8_t> head = stream.ReadBytes(kCabinetHeader);
    stream.Seek(scan.start);
    if (!stream.Ok() || core::AsText(head).substr(0, 4) != "MSCF") return false;
    const auto cabinetSize = core::GetLittleEndian<std::int32_t>(head, 8);
    const auto firstFile = core::GetLittleEndian<std::int32_t>(head, 16);
    const std::uint8_t major = head[25];
    return cabinetSize > 36 && firstFile > 36 && firstFile < 65535 && major >= 1 && major <= 31 &&
           core::GetLittleEndian<std::uint16_t>(head, 26) != 0;
}

class CabReader {
public:
    ArcStatus GetFile(ArcScan& scan, const TArchiver&) {
        core::TStream& stream = scan.stream;
        if (!filesLeft_) {
            const std::vector<std::uint8_t> head = stream.ReadBytes(kCabinetHeader);
            filesLeft_ = core::GetLittleEndian<std::uint16_t>(head, 28);
            stream.Seek(scan.start + core::GetLittleEndian<std::uint32_t>(head, 16));
        }
        if (*filesLeft_ == 0) return ArcStatus::End;
        --*filesLeft_;
        const std::vector<std::uint8_t> fixed = stream.ReadBytes(kFileEntry);
        if (!stream.Ok()) return ArcStatus::Damaged;
        ArcEntry& entry = scan.entry;
        entry = {};
        entry.name = ReadZeroEnded(stream, kLongestName + 1, kLongestName + 1);
        if (!stream.Ok() || entry.name.empty() || entry.name.size() > kLongestName) return ArcStatus::Damaged;
        entry.attr = FromDosAttributes(fixed[14]);
        entry.size = entry.packedSize = core::GetLittleEndian<std::uint32_t>(fixed, 0);
        entry.dateTime =
            DosTime(core::GetLittleEndian<std::uint16_t>(fixed, 10), core::GetLittleEndian<std::uint16_t>(fixed, 12));
        return ArcStatus::Entry;
    }

private:
    std::optional<std::uint16_t> filesLeft_;  // none until the cabinet header has been read
};

using TCabArchiver = TFormatArchiver<CabReader, kCabFormat>;

}  // namespace

const FormatSpec kCabFormat{ArchiverId::Cab,       "CAB:", 9207, kDefaults, IsCab, TCabArchiver::Make,
                            TCabArchiver::Register};

}  // namespace archives
