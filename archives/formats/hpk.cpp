#include "archives/formats/format.h"
#include "core/streams/bytes.h"

// HPK: "HPAK", the data, then a directory, and at the very end its size, the number of entries and "HPAK" again. The
// directory holds for each entry a flags word, the Unix time and the two sizes, each of 2 or 4 bytes, most significant
// first, and then all the names, each ending in a zero.

namespace archives {
namespace {

constexpr ArchiverDefaults kDefaults{
    .texts = {.packer = "HPACK",
              .unpacker = "HPACK",
              .extract = "X",
              .extractWithPathnames = "X",
              .add = "A -DA -A",
              .move = "A -DA -A",
              .garble = "-C",
              .erase = "D",
              .test = "T",
              .recoveryRecord = "-E",
              .storeCompression = "-0"},
    .listChar = ' ',
    .passDirNames = false,
    .useLfn = false,
};

constexpr std::int64_t kTrailer = 15;
constexpr std::uint16_t kSkipTwo = 0x10;
constexpr std::uint16_t kLongPacked = 0x40;
constexpr std::uint16_t kLongSize = 0x80;
constexpr std::int64_t kSmallestEntry = 8;
constexpr std::size_t kLongestName = 255;

std::uint32_t ReadHpkNumber(core::TStream& stream, bool isLong) {
    std::uint32_t value = 0;
    for (int i = 0; i < (isLong ? 4 : 2); ++i) value = value << 8 | stream.Read<std::uint8_t>();
    return value;
}

// Reads the whole directory, whose entries the reader then hands out.
bool IsHpk(ArcScan& scan) {
    core::TStream& stream = scan.stream;
    if (stream.ReadChars(4) != "HPAK" || !stream.Ok()) return false;
    const std::int64_t size = stream.GetSize();
    stream.Seek(size - kTrailer);
    const std::uint32_t count = ReadHpkNumber(stream, true);
    const std::uint32_t directorySize = ReadHpkNumber(stream, true);
    const std::string trailer = stream.ReadChars(7);
    if (!stream.Ok() || trailer.substr(3) != "HPAK") return false;
    stream.Seek(size - kTrailer - directorySize);
    // Each entry takes some bytes of the file, which bounds how many there can be.
    scan.hpkEntries.clear();
    scan.hpkEntriesDamaged = count > size / kSmallestEntry;
    for (std::uint32_t i = 0; i < count && stream.Ok() && !scan.hpkEntriesDamaged; ++i) {
        const std::uint16_t flags = stream.Read<std::uint16_t>();
        if ((flags & kSkipTwo) != 0) stream.Skip(2);
        HpkItem item;
        item.unixTime = ReadHpkNumber(stream, true);
        item.size = ReadHpkNumber(stream, (flags & kLongSize) != 0);
        item.packedSize = ReadHpkNumber(stream, (flags & kLongPacked) != 0);
        if (stream.Ok()) scan.hpkEntries.push_back(std::move(item));
    }
    for (HpkItem& item : scan.hpkEntries) {
        if (stream.Ok()) item.name = ReadZeroEnded(stream, kLongestName);
    }
    if (!stream.Ok()) scan.hpkEntriesDamaged = true;
    stream.Reset();
    return true;
}

struct HpkReader {
    ArcStatus GetFile(ArcScan& scan, const TArchiver&) {
        if (scan.hpkEntries.empty()) return scan.hpkEntriesDamaged ? ArcStatus::Damaged : ArcStatus::End;
        HpkItem& item = scan.hpkEntries.front();
        ArcEntry& entry = scan.entry;
        entry = {};
        entry.name = std::move(item.name);
        entry.size = item.size;
        entry.packedSize = item.packedSize;
        entry.dateTime = core::UnixToPackedTime(item.unixTime);
        scan.hpkEntries.pop_front();
        return ArcStatus::Entry;
    }
};

using THpkArchiver = TFormatArchiver<HpkReader, kHpkFormat>;

}  // namespace

const FormatSpec kHpkFormat{ArchiverId::Hpk,       "HPK:", 9211, kDefaults, IsHpk, THpkArchiver::Make,
                            THpkArchiver::Register};

}  // namespace archives
