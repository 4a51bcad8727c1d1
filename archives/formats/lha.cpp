#include <algorithm>
#include <array>

#include "archives/formats/format.h"
#include "core/streams/bytes.h"

// LHA: a header before each entry's data, of level 0, 1 or 2. Levels 1 and 2 keep the name, the directory and more in
// extended headers, each of a type and a size, that follow the base header; a zero byte ends the archive.
//
// Level 0 and 1: 0 size of the base header less 2; 1 checksum; 2-6 method; 7-10 packed size (at level 1 with the
// extended headers); 11-14 size; 15-18 DOS time; 19 attribute; 20 level; 21 name length; 22 the name.
// Level 2: 0-1 size of all headers; 2-20 as above, with a Unix time; 24-25 size of the first extended header.

namespace archives {
namespace {

constexpr ArchiverDefaults kDefaults{
    .texts = {.packer = "LHA",
              .unpacker = "LHA",
              .extract = "e -a",
              .extractWithPathnames = "x -a",
              .add = "a -a",
              .move = "m -a",
              .erase = "d -a",
              .test = "-t",
              .includePaths = "-d",
              .forceMode = "-m",
              .sfx = "-s",
              .storeCompression = "-z"},
    .listChar = '@',
    .passDirNames = false,
    .useLfn = false,
};

constexpr std::array<std::string_view, 12> kMethods{"-lh0-", "-lh1-", "-lh2-", "-lh3-", "-lh4-", "-lh5-",
                                                    "-lh6-", "-lh7-", "-lzs-", "-lz5-", "-lz4-", "-lhd-"};
constexpr std::int64_t kCommonHead = 21;
constexpr std::int64_t kLevel2Head = 26;
constexpr std::uint8_t kNameHeader = 1;
constexpr std::uint8_t kDirectoryHeader = 2;
constexpr char kLhaSeparator = '\xFF';

bool IsLha(ArcScan& scan) {
    const std::string head = scan.stream.ReadChars(kCommonHead);
    scan.stream.Seek(scan.start);
    return head.size() == kCommonHead && std::ranges::find(kMethods, head.substr(2, 5)) != kMethods.end();
}

struct ExtendedNames {
    std::string name;
    std::string directory;
};

// Walks the chain of extended headers from the size of the first, at `at`, up to `end`. False when one does not fit.
bool ReadExtendedHeaders(core::TStream& stream, std::int64_t at, std::int64_t end, ExtendedNames& names) {
    stream.Seek(at);
    std::int64_t size = stream.Read<std::uint16_t>();
    at += 2;
    while (size != 0 && stream.Ok()) {
        if (size < 3 || at + size > end) return false;
        const std::uint8_t type = stream.Read<std::uint8_t>();
        const std::string data = stream.ReadChars(size - 3);
        if (type == kNameHeader) names.name = data;
        if (type == kDirectoryHeader) {
            names.directory = data.substr(0, data.find('\0'));
            std::ranges::replace(names.directory, kLhaSeparator, '\\');
            if (!names.directory.empty() && names.directory.back() != '\\') names.directory.push_back('\\');
        }
        at += size;
        size = stream.Read<std::uint16_t>();
    }
    return stream.Ok();
}

struct LhaReader {
    ArcStatus GetFile(ArcScan& scan, const TArchiver&) {
        core::TStream& stream = scan.stream;
        if (!stream.Ok()) return ArcStatus::Damaged;
        if (scan.AtEnd()) return ArcStatus::End;
        const std::int64_t header = stream.GetPos();
        const std::vector<std::uint8_t> head = stream.ReadBytes(kCommonHead);
        if (!stream.Ok()) {
            // The zero that ends the archive may stand in its last bytes.
            stream.Reset();
            stream.Seek(header);
            return stream.Read<std::uint8_t>() == 0 && stream.Ok() ? ArcStatus::End : ArcStatus::Damaged;
        }
        const std::uint8_t level = head[20];
        const bool isHeader = head[2] == '-' && head[3] == 'l';
        // A level 2 header of 256 bytes begins with a zero too.
        if (head[0] == 0 && !(isHeader && level == 2)) return ArcStatus::End;
        if (!isHeader) return ArcStatus::Damaged;
        ArcEntry& entry = scan.entry;
        entry = {};
        entry.packedSize = core::GetLittleEndian<std::uint32_t>(head, 7);
        entry.size = core::GetLittleEndian<std::uint32_t>(head, 11);
        entry.attr = FromDosAttributes(head[19]);
        const auto stamp = core::GetLittleEndian<std::uint32_t>(head, 15);
        ExtendedNames names;
        std::int64_t data = 0;
        if (level == 2) {
            const std::int64_t total = core::GetLittleEndian<std::uint16_t>(head, 0);
            if (total < kLevel2Head || !ReadExtendedHeaders(stream, header + 24, header + total, names)) {
                return ArcStatus::Damaged;
            }
            entry.dateTime = core::UnixToPackedTime(stamp);
            data = header + total;
        } else if (level <= 1) {
            const std::int64_t baseEnd = header + head[0] + 2;
            stream.Seek(header + kCommonHead);
            const std::uint8_t length = stream.Read<std::uint8_t>();
            if (kCommonHead + 1 + length > head[0] + 2) return ArcStatus::Damaged;
            names.name = stream.ReadChars(length);
            entry.dateTime = stamp;
            data = baseEnd;
            if (level == 1) {
                const std::int64_t end = baseEnd + static_cast<std::int64_t>(entry.packedSize);
                if (!ReadExtendedHeaders(stream, baseEnd - 2, end, names)) return ArcStatus::Damaged;
            }
        } else {
            return ArcStatus::Damaged;
        }
        if (!stream.Ok()) return ArcStatus::Damaged;
        entry.name = names.directory + names.name;
        scan.MoveOn(header, data + static_cast<std::int64_t>(entry.packedSize));
        return ArcStatus::Entry;
    }
};

using TLhaArchiver = TFormatArchiver<LhaReader, kLhaFormat>;

}  // namespace

const FormatSpec kLhaFormat{ArchiverId::Lha,       "LHA:", 9213, kDefaults, IsLha, TLhaArchiver::Make,
                            TLhaArchiver::Register};

}  // namespace archives
