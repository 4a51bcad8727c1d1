/*
 * Lists a ZIP archive in one of two ways, which IsZip chooses and keeps in scan.zipCentralMode.
 * With a central directory found, scan.start is moved to it and GetFile reads central headers
 * until an end record; otherwise GetFile walks the local headers from the front, stepping over the
 * data of each entry. Both ways fill scan.entry and go on from the stream's position, so IsZip has
 * to run before the first GetFile.
 */
#include <algorithm>

#include "archives/formats/format.h"
#include "core/streams/bytes.h"
#include "core/text/search.h"

// ZIP: a local header before each entry's data, and at the end a central directory with a header for each entry,
// which the end record finds. The central directory is what counts: it is read when there is one.

namespace archives {
namespace {

constexpr ArchiverDefaults kDefaults{
    .texts = {.packer = "PKZIP",
              .unpacker = "PKUNZIP",
              .extractWithPathnames = "-d",
              .add = "-a -wsh",
              .move = "-m -wsh",
              .garble = "-s",
              .erase = "-d",
              .test = "-t",
              .includePaths = "-P",
              .excludePaths = "-p",
              .storeCompression = "-e0",
              .fastestCompression = "-es",
              .fastCompression = "-ef",
              .normalCompression = "-en",
              .goodCompression = "-ex",
              .bestCompression = "-exx"},
    .listChar = '@',
    .passDirNames = false,
    .useLfn = true,
};

constexpr std::string_view kLocalMark{"PK\x03\x04", 4};
constexpr std::string_view kCentralMark{"PK\x01\x02", 4};
constexpr std::string_view kEndMark{"PK\x05\x06", 4};
constexpr std::string_view kEnd64Mark{"PK\x06\x06", 4};
constexpr std::string_view kDescriptorMark{"PK\x07\x08", 4};
// The letters "PK" read as a little-endian word: 50h is the low byte and 4Bh the high one.
constexpr std::uint16_t kPkWord = 0x4B50;

constexpr std::int64_t kEndRecordLength = 22;
// The most that the 16-bit length of the archive comment can express.
constexpr std::int64_t kLongestComment = 65535;
// A central header is 46 bytes long; without the 4 bytes of its mark 42 remain. Offsets into the
// bytes read are therefore 4 less than those in the ZIP format.
constexpr std::int64_t kCentralRest = 42;
// Likewise the 30 bytes of a local header less its mark.
constexpr std::int64_t kLocalRest = 26;
constexpr std::int64_t kDescriptorRest = 12;
constexpr std::uint16_t kEncrypted = 0x0001;
constexpr std::uint16_t kSizesInDescriptor = 0x0008;
constexpr std::uint16_t kZip64Extra = 0x0001;
// A 32-bit size with this value says that the real one is in the ZIP64 extra field.
constexpr std::uint32_t kSizeInZip64 = 0xFFFFFFFF;

// The central directory, found through the end record in the last 64 KiB; the end record comes after a comment, in
// which the search may meet "PK" that belongs to it.
std::optional<std::int64_t> FindCentralDirectory(core::TStream& stream) {
    const std::int64_t size = stream.GetSize();
    const std::int64_t from = std::max<std::int64_t>(size - kEndRecordLength - kLongestComment - 1, 0);
    stream.Seek(from);
    const std::string tail = stream.ReadChars(size - from);
    if (!stream.Ok()) return std::nullopt;
    std::string_view rest(tail);
    // Leaves just enough for the whole mark of an end record that has no comment: a tail of 100
    // bytes is cut to 82, and the mark at 78 to 81 still fits.
    rest = rest.substr(0, std::max<std::int64_t>(std::ssize(rest) - kEndRecordLength + 4, 0));
    while (const auto hit = core::SearchBufBack("PK", rest, false)) {
        const std::string_view mark = std::string_view(tail).substr(*hit, 4);
        const std::int64_t at = from + static_cast<std::int64_t>(*hit);
        std::optional<std::int64_t> central;
        // The position of the central directory is 32 bits wide at 16 in the end record, and 64
        // bits wide at 48 in the ZIP64 one.
        if (mark == kEndMark) central = core::GetLittleEndian<std::uint32_t>(core::AsBytes(tail), *hit + 16);
        if (mark == kEnd64Mark) central = core::GetLittleEndian<std::int64_t>(core::AsBytes(tail), *hit + 48);
        if (central) {
            stream.Seek(*central);
            // The directory must lie before the record that names it and begin with a central
            // header. An archive without entries has its end record in that place, so it yields
            // nothing here.
            if (*central >= 0 && *central < at && stream.ReadChars(4) == kCentralMark) return central;
            stream.Reset();
            return std::nullopt;
        }
        // Going backwards, an end record would be met before any header, so a header mark stops
        // the search.
        if (mark == kLocalMark || mark == kCentralMark) return std::nullopt;
        // A "PK" with some other mark is passed over; cutting the text at the hit makes each round
        // shorter, so the loop ends.
        rest = rest.substr(0, *hit);
    }
    return std::nullopt;
}

bool IsZip(ArcScan& scan) {
    core::TStream& stream = scan.stream;
    const bool local = stream.ReadChars(4) == kLocalMark;
    stream.Reset();
    stream.Seek(stream.GetSize() - kEndRecordLength);
    // This quick test sees only an end record without a comment. An archive with a comment gets
    // past it by its local header.
    const bool end = stream.ReadChars(4) == kEndMark && stream.GetSize() > kEndRecordLength;
    stream.Reset();
    scan.zipCentralMode = false;
    if (!local && !end) return false;
    if (const auto central = FindCentralDirectory(stream)) {
        scan.start = *central;
        scan.zipCentralMode = true;
    }
    stream.Reset();
    stream.Seek(scan.start);
    // Data that begins with something other than a local header is accepted only through its
    // central directory.
    return local || scan.zipCentralMode;
}

// The sizes that a ZIP64 extra field holds for those of the header that say so.
void ReadZip64Sizes(std::span<const std::uint8_t> extra, ArcEntry& entry, bool size64, bool packed64) {
    for (std::size_t at = 0; at + 4 <= extra.size();) {
        const auto id = core::GetLittleEndian<std::uint16_t>(extra, at);
        const std::size_t length = core::GetLittleEndian<std::uint16_t>(extra, at + 2);
        if (id == kZip64Extra) {
            std::size_t field = at + 4;
            // The field holds only the sizes that the header marks, the unpacked one first. With
            // both marked the packed size is at 12 in the extra data of a leading field; with it
            // alone marked, at 4.
            if (size64) entry.size = core::GetLittleEndian<std::uint64_t>(extra, field), field += 8;
            if (packed64) entry.packedSize = core::GetLittleEndian<std::uint64_t>(extra, field);
            return;
        }
        // Other extra fields are stepped over, head and all: one with 5 bytes of data moves from 0
        // to 9.
        at += 4 + length;
    }
}

ArcStatus ReadCentralHeader(ArcScan& scan) {
    core::TStream& stream = scan.stream;
    const std::int64_t header = stream.GetPos();
    const std::string mark = stream.ReadChars(4);
    if (!stream.Ok() || core::GetLittleEndian<std::uint16_t>(core::AsBytes(mark)) != kPkWord) {
        return ArcStatus::Damaged;
    }
    if (mark == kEndMark || mark == kEnd64Mark) return ArcStatus::End;
    const std::vector<std::uint8_t> fixed = stream.ReadBytes(kCentralRest);
    const auto flags = core::GetLittleEndian<std::uint16_t>(fixed, 4);
    const auto nameLength = core::GetLittleEndian<std::uint16_t>(fixed, 24);
    const auto extraLength = core::GetLittleEndian<std::uint16_t>(fixed, 26);
    const auto commentLength = core::GetLittleEndian<std::uint16_t>(fixed, 28);
    ArcEntry& entry = scan.entry;
    entry = {};
    entry.name = stream.ReadChars(nameLength);
    const std::vector<std::uint8_t> extra = stream.ReadBytes(extraLength);
    stream.Skip(commentLength);
    if (!stream.Ok()) return ArcStatus::Damaged;
    entry.attr.Set(ArcAttr::Encrypted, (flags & kEncrypted) != 0);
    entry.dateTime =
        DosTime(core::GetLittleEndian<std::uint16_t>(fixed, 10), core::GetLittleEndian<std::uint16_t>(fixed, 8));
    entry.packedSize = core::GetLittleEndian<std::uint32_t>(fixed, 16);
    entry.size = core::GetLittleEndian<std::uint32_t>(fixed, 20);
    // Both comparisons are made before the call, so they still see the 32-bit values that the
    // function replaces.
    ReadZip64Sizes(extra, entry, entry.size == kSizeInZip64, entry.packedSize == kSizeInZip64);
    scan.MoveOn(header, stream.GetPos());
    return ArcStatus::Entry;
}

// Where the entry whose data is followed by a descriptor ends: at the next header.
std::optional<std::int64_t> FindNextHeader(core::TStream& stream, std::int64_t from) {
    constexpr std::int64_t kChunk = 64 * 1024;
    // Local headers are sought through the whole rest of the file first; only the last entry, with
    // none after it, falls back to the central directory.
    for (const std::string_view mark : {kLocalMark, kCentralMark}) {
        // Chunks overlap by 3 bytes, so a 4-byte mark that straddles a border is whole in the next
        // chunk.
        for (std::int64_t at = from; at < stream.GetSize(); at += kChunk - 3) {
            stream.Seek(at);
            const std::string chunk = stream.ReadChars(std::min(kChunk, stream.GetSize() - at));
            if (!stream.Ok()) return std::nullopt;
            if (const auto hit = core::SearchBuf(mark, chunk, true)) return at + static_cast<std::int64_t>(*hit);
        }
    }
    return std::nullopt;
}

ArcStatus ReadLocalHeader(ArcScan& scan) {
    core::TStream& stream = scan.stream;
    std::int64_t header = stream.GetPos();
    std::string mark = stream.ReadChars(4);
    if (mark == kCentralMark) return ArcStatus::End;
    // An entry whose header already gave its packed size leaves the stream at its descriptor,
    // which is passed here. The header position moves along, so that MoveOn gets that of the real
    // header.
    while (mark == kDescriptorMark && stream.Ok()) {
        stream.Skip(kDescriptorRest);
        header = stream.GetPos();
        mark = stream.ReadChars(4);
    }
    const std::vector<std::uint8_t> fixed = stream.ReadBytes(kLocalRest);
    if (!stream.Ok() || mark != kLocalMark) return ArcStatus::Damaged;
    const auto flags = core::GetLittleEndian<std::uint16_t>(fixed, 2);
    const auto nameLength = core::GetLittleEndian<std::uint16_t>(fixed, 22);
    const auto extraLength = core::GetLittleEndian<std::uint16_t>(fixed, 24);
    ArcEntry& entry = scan.entry;
    entry = {};
    entry.name = stream.ReadChars(nameLength);
    const std::vector<std::uint8_t> extra = stream.ReadBytes(extraLength);
    if (!stream.Ok()) return ArcStatus::Damaged;
    entry.attr.Set(ArcAttr::Encrypted, (flags & kEncrypted) != 0);
    entry.dateTime =
        DosTime(core::GetLittleEndian<std::uint16_t>(fixed, 8), core::GetLittleEndian<std::uint16_t>(fixed, 6));
    entry.packedSize = core::GetLittleEndian<std::uint32_t>(fixed, 14);
    entry.size = core::GetLittleEndian<std::uint32_t>(fixed, 18);
    ReadZip64Sizes(extra, entry, entry.size == kSizeInZip64, entry.packedSize == kSizeInZip64);
    const std::int64_t data = stream.GetPos();
    // A ZIP64 size can be any 64-bit value; the bound keeps the conversion and the sum from
    // overflowing.
    std::int64_t next = data + static_cast<std::int64_t>(std::min<std::uint64_t>(entry.packedSize, INT64_MAX / 2));
    if ((flags & kSizesInDescriptor) != 0 && entry.packedSize == 0) {
        const auto found = FindNextHeader(stream, data);
        // The two sizes before the next header need 8 bytes that do not reach back into this
        // header.
        if (!found || *found < data + 8) return ArcStatus::Damaged;
        // Reading back from the next header works whether or not the descriptor has a mark. With
        // the next header at 156, the packed size is at 148 and the size at 152.
        stream.Seek(*found - 8);
        entry.packedSize = stream.Read<std::uint32_t>();
        entry.size = stream.Read<std::uint32_t>();
        next = *found;
    }
    scan.MoveOn(header, next);
    return ArcStatus::Entry;
}

struct ZipReader {
    ArcStatus GetFile(ArcScan& scan, const TArchiver&) {
        return scan.zipCentralMode ? ReadCentralHeader(scan) : ReadLocalHeader(scan);
    }
};

using TZipArchiver = TFormatArchiver<ZipReader, kZipFormat>;

}  // namespace

const FormatSpec kZipFormat{ArchiverId::Zip,       "ZIP:", 9221, kDefaults, IsZip, TZipArchiver::Make,
                            TZipArchiver::Register};

}  // namespace archives
