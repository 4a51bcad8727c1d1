#include "archives/formats/format.h"
#include "core/streams/bytes.h"

// RAR: after the mark a main header, then blocks, each with a head that gives its type and size; the file blocks
// are the entries. The old format has a header of its own before each entry.

namespace archives {
namespace {

constexpr ArchiverDefaults kDefaults{
    .texts = {.packer = "RAR32",
              .unpacker = "RAR32",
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
              .recurseSubDirs = "-r0",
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

constexpr std::int64_t kMarkRest = 3;
constexpr std::int64_t kBlockHead = 7;
constexpr std::uint8_t kMainHeader = 0x73;
constexpr std::uint8_t kFileHeader = 0x74;
constexpr std::uint8_t kLastBlockType = 0x7F;
constexpr std::uint16_t kEncryptedHeaders = 0x0080;
constexpr std::uint16_t kPassword = 0x0004;
constexpr std::uint16_t kUnicodeName = 0x0200;
constexpr std::uint16_t kAddedSize = 0x8000;
constexpr std::uint8_t kOldComment = 0x08;
constexpr std::uint8_t kUnixHost = 3;
constexpr std::uint32_t kUnixDirectory = 0x4000;
constexpr std::uint32_t kDosDirectory = 0x10;

bool IsRar(ArcScan& scan) {
    core::TStream& stream = scan.stream;
    scan.rarNewFormat = false;
    const std::string mark = stream.ReadChars(4);
    if (!stream.Ok()) return false;
    if (mark == "RE~^") {
        scan.start += stream.Read<std::uint16_t>();
        stream.Seek(scan.start);
        return true;
    }
    if (mark != "Rar!") return false;
    stream.Skip(kMarkRest);
    const std::vector<std::uint8_t> main = stream.ReadBytes(13);
    if (!stream.Ok() || main[2] != kMainHeader) return false;
    scan.rarNewFormat = true;
    scan.start += core::GetLittleEndian<std::uint16_t>(main, 5) + kBlockHead;
    // Encrypted headers can only be read with the password: such an archive shows nothing.
    if ((core::GetLittleEndian<std::uint16_t>(main, 3) & kEncryptedHeaders) != 0) scan.start = stream.GetSize();
    stream.Seek(scan.start);
    return true;
}

// Every ".\" of a name goes, the dot with it.
void DropDotDirectories(std::string& name) {
    for (std::size_t at = name.find(".\\"); at != std::string::npos; at = name.find(".\\")) name.erase(at, 1);
}

ArcStatus ReadNewEntry(ArcScan& scan) {
    core::TStream& stream = scan.stream;
    for (;;) {
        if (scan.AtEnd()) return ArcStatus::End;
        const std::int64_t block = stream.GetPos();
        const std::vector<std::uint8_t> head = stream.ReadBytes(kBlockHead);
        if (!stream.Ok()) return ArcStatus::Damaged;
        const std::uint8_t type = head[2];
        const auto flags = core::GetLittleEndian<std::uint16_t>(head, 3);
        const auto headSize = core::GetLittleEndian<std::uint16_t>(head, 5);
        if (type < kMainHeader || type > kLastBlockType) return ArcStatus::End;
        if (type == kFileHeader) {
            const std::vector<std::uint8_t> file = stream.ReadBytes(25);
            if (!stream.Ok()) return ArcStatus::Damaged;
            ArcEntry& entry = scan.entry;
            entry = {};
            entry.packedSize = core::GetLittleEndian<std::uint32_t>(file, 0);
            entry.size = core::GetLittleEndian<std::uint32_t>(file, 4);
            entry.dateTime = core::GetLittleEndian<std::uint32_t>(file, 13);
            entry.attr.Set(ArcAttr::Encrypted, (flags & kPassword) != 0);
            const std::uint32_t directoryMask = file[8] == kUnixHost ? kUnixDirectory : kDosDirectory;
            entry.attr.Set(ArcAttr::Directory, (core::GetLittleEndian<std::uint32_t>(file, 21) & directoryMask) != 0);
            entry.name = stream.ReadChars(core::GetLittleEndian<std::uint16_t>(file, 19));
            if (!stream.Ok()) return ArcStatus::Damaged;
            if ((flags & kUnicodeName) != 0) entry.name = entry.name.substr(0, entry.name.find('\0'));
            DropDotDirectories(entry.name);
            scan.MoveOn(block, block + headSize + static_cast<std::int64_t>(entry.packedSize));
            return ArcStatus::Entry;
        }
        const std::int64_t added = (flags & kAddedSize) != 0 ? stream.Read<std::uint32_t>() : 0;
        const std::int64_t size = headSize == 0 ? kBlockHead : headSize;
        scan.MoveOn(block, block + size + added);
    }
}

ArcStatus ReadOldEntry(ArcScan& scan) {
    core::TStream& stream = scan.stream;
    if (scan.AtEnd()) return ArcStatus::End;
    const std::int64_t header = stream.GetPos();
    const std::vector<std::uint8_t> fixed = stream.ReadBytes(21);
    if (!stream.Ok() || fixed[19] == 0) return ArcStatus::Damaged;
    ArcEntry& entry = scan.entry;
    entry = {};
    entry.packedSize = core::GetLittleEndian<std::uint32_t>(fixed, 0);
    entry.size = core::GetLittleEndian<std::uint32_t>(fixed, 4);
    entry.dateTime = core::GetLittleEndian<std::uint32_t>(fixed, 12);
    entry.attr.Set(ArcAttr::Encrypted, (fixed[17] & kPassword) != 0);
    if ((fixed[17] & kOldComment) != 0) stream.Skip(stream.Read<std::uint16_t>());
    entry.name = stream.ReadChars(fixed[19]);
    if (!stream.Ok()) return ArcStatus::Damaged;
    scan.MoveOn(header, stream.GetPos() + static_cast<std::int64_t>(entry.packedSize));
    return ArcStatus::Entry;
}

struct RarReader {
    ArcStatus GetFile(ArcScan& scan, const TArchiver&) {
        return scan.rarNewFormat ? ReadNewEntry(scan) : ReadOldEntry(scan);
    }
};

using TRarArchiver = TFormatArchiver<RarReader, kRarFormat>;

}  // namespace

const FormatSpec kRarFormat{ArchiverId::Rar,       "RAR:", 9216, kDefaults, IsRar, TRarArchiver::Make,
                            TRarArchiver::Register};

}  // namespace archives
