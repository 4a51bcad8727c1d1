#include <algorithm>
#include <optional>

#include "archives/formats/format.h"
#include "core/streams/bytes.h"

// TAR: blocks of 512 bytes. Each entry is a header block, then its data in whole blocks; blocks of zeros end the
// archive.
//
// Header: 0-99 name; 124-135 size and 136-147 time in octal digits, or in binary where the first byte has its top bit
// set; 148-155 the sum of the header's bytes, counting these 8 as blanks; 156 the type; 257-262 "ustar"; 345-499 a
// prefix for the name. Types "L" and "x" say more of the entry that follows: a GNU long name, and pax records
// ("27 path=some/long/name\n"); "K" and "g" say nothing that a listing uses.

namespace archives {
namespace {

constexpr ArchiverDefaults kDefaults{
    .texts = {.packer = "TAR",
              .unpacker = "TAR",
              .extract = "xf",
              .extractWithPathnames = "xf",
              .add = "-rvf",
              .move = "--remove-files -rvf",
              .erase = "--delete -vf",
              .test = "tf"},
    .listChar = ' ',
    .passDirNames = false,
    .useLfn = false,
};

constexpr std::int64_t kBlock = 512;
constexpr std::size_t kNameField = 100;
constexpr std::size_t kChecksumAt = 148;
constexpr std::size_t kTypeAt = 156;
constexpr std::size_t kPrefixAt = 345;
constexpr std::size_t kPrefixField = 155;
constexpr char kDirectoryType = '5';
constexpr char kLongName = 'L';
constexpr char kLongLink = 'K';
constexpr char kPaxHeader = 'x';
constexpr char kGlobalPaxHeader = 'g';
// More than any path: what is larger than this is passed over, not read.
constexpr std::uint64_t kLongestRecord = 1 << 20;

// Octal digits, whatever else stands between them; or, where the top bit is set, a binary number.
std::uint64_t TarNumber(std::span<const std::uint8_t> field) {
    std::uint64_t value = 0;
    if (!field.empty() && (field[0] & 0x80) != 0) {
        for (std::size_t i = 1; i < field.size(); ++i) {
            if (value >> 55 != 0) return UINT64_MAX;
            value = value << 8 | field[i];
        }
        return value;
    }
    for (const std::uint8_t c : field) {
        if (c >= '0' && c <= '7') value = value << 3 | (c - '0');
    }
    return value;
}

std::string FieldText(std::span<const std::uint8_t> block, std::size_t at, std::size_t width) {
    const std::string_view field = core::AsText(block.subspan(at, width));
    return std::string(field.substr(0, field.find('\0')));
}

bool IsTar(ArcScan& scan) {
    core::TStream& stream = scan.stream;
    if (stream.Remaining() < kBlock) return false;
    std::vector<std::uint8_t> block = stream.ReadBytes(kBlock);
    stream.Seek(scan.start);
    if (!stream.Ok()) return false;
    const std::uint64_t stored = TarNumber(std::span(block).subspan(kChecksumAt, 8));
    std::fill_n(block.begin() + kChecksumAt, 8, ' ');
    std::uint64_t sum = 0;
    for (const std::uint8_t c : block) sum += c;
    return sum == stored;
}

// What the records of a pax header say of the entry that follows.
struct PaxValues {
    std::optional<std::string> path;
    std::optional<std::uint64_t> size;
    std::optional<std::int64_t> time;
};

void ReadPaxRecords(std::string_view records, PaxValues& values) {
    while (!records.empty()) {
        std::size_t length = 0;
        std::size_t at = 0;
        while (at < records.size() && records[at] >= '0' && records[at] <= '9' && length < records.size()) {
            length = length * 10 + (records[at++] - '0');
        }
        if (length <= at || length > records.size() || records[at] != ' ') return;
        const std::string_view record = records.substr(at + 1, length - at - 2);
        const std::size_t equals = record.find('=');
        if (equals != std::string_view::npos) {
            const std::string_view key = record.substr(0, equals);
            const std::string_view value = record.substr(equals + 1);
            if (key == "path") values.path = std::string(value);
            if (key == "size") {
                std::uint64_t size = 0;
                for (const char c : value)
                    size = c >= '0' && c <= '9' && size < UINT64_MAX / 10 ? size * 10 + (c - '0') : size;
                values.size = size;
            }
            if (key == "mtime") {
                std::int64_t seconds = 0;
                for (const char c : value.substr(0, value.find('.'))) {
                    if (c >= '0' && c <= '9' && seconds < INT64_MAX / 10) seconds = seconds * 10 + (c - '0');
                }
                values.time = value.starts_with('-') ? -seconds : seconds;
            }
        }
        records.remove_prefix(length);
    }
}

struct TarReader {
    ArcStatus GetFile(ArcScan& scan, const TArchiver&) {
        core::TStream& stream = scan.stream;
        std::optional<std::string> longName;
        PaxValues pax;
        for (;;) {
            if (scan.AtEnd()) return ArcStatus::End;
            const std::int64_t header = stream.GetPos();
            const std::vector<std::uint8_t> block = stream.ReadBytes(kBlock);
            if (!stream.Ok()) return ArcStatus::Damaged;
            std::string name = FieldText(block, 0, kNameField);
            if (name.empty()) return ArcStatus::End;
            const char type = static_cast<char>(block[kTypeAt]);
            std::uint64_t size = TarNumber(std::span(block).subspan(124, 12));
            if (type == kPaxHeader || type == kGlobalPaxHeader || type == kLongName || type == kLongLink) {
                std::string data;
                if (size <= kLongestRecord) data = stream.ReadChars(static_cast<std::int64_t>(size));
                if (type == kLongName) longName = data.substr(0, data.find('\0'));
                if (type == kPaxHeader) ReadPaxRecords(data, pax);
                if (!Skip(scan, header, size)) return ArcStatus::Damaged;
                continue;
            }
            if (core::AsText(block).substr(257, 5) == "ustar") {
                const std::string prefix = FieldText(block, kPrefixAt, kPrefixField);
                if (!prefix.empty()) name = prefix + "/" + name;
            }
            if (longName) name = *longName;
            if (pax.path) name = *pax.path;
            if (pax.size) size = *pax.size;
            ArcEntry& entry = scan.entry;
            entry = {};
            entry.name = std::move(name);
            entry.size = entry.packedSize = size;
            const std::int64_t time = pax.time.value_or(static_cast<std::int64_t>(
                std::min<std::uint64_t>(TarNumber(std::span(block).subspan(136, 12)), INT64_MAX)));
            entry.dateTime = core::UnixToPackedTime(time);
            entry.attr.Set(ArcAttr::Directory, type == kDirectoryType);
            if (!Skip(scan, header, size)) stream.Error(core::StreamStatus::SeekError);
            return ArcStatus::Entry;
        }
    }

    // Passes over the data of the entry whose header starts at `header`. False when it is larger than any file.
    static bool Skip(ArcScan& scan, std::int64_t header, std::uint64_t size) {
        if (size > static_cast<std::uint64_t>(INT64_MAX / 2)) return false;
        const auto blocks = static_cast<std::int64_t>((size + kBlock - 1) / kBlock);
        scan.MoveOn(header, header + kBlock + blocks * kBlock);
        return true;
    }
};

using TTarArchiver = TFormatArchiver<TarReader, kTarFormat>;

}  // namespace

const FormatSpec kTarFormat{ArchiverId::Tar,       "TAR:", 9218, kDefaults, IsTar, TTarArchiver::Make,
                            TTarArchiver::Register};

}  // namespace archives
