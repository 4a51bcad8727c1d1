/*
 * Recognises an archive by offering its stream to one format's test after another, and makes a
 * descriptor from the first format that answers. For self-extractors, FindArchiveStart runs
 * beforehand: it works out where the program ends, scans a short window from there for a known
 * mark, and leaves the result in `scan.start`, which DetectArchive then takes as its starting
 * point. Positions are absolute offsets in the stream. Probing may read past the end, so the
 * stream is reset before its next use. The two tables hold the same formats, one in the order of
 * trying and one indexed by type id.
 */
#include "archives/detection.h"

#include <algorithm>
#include <array>

#include "archives/arc_file_list.h"
#include "archives/formats/format.h"
#include "archives/listing/arc_listing.h"
#include "core/files/ini_file.h"
#include "core/streams/bytes.h"

namespace archives {
namespace {

// In the order in which they are tried: the tests that say least come last.
constexpr std::array kDetectors{
    &kAceFormat, &kArjFormat, &kCabFormat, &kHaFormat,  &kLhaFormat, &kRarFormat, &kZipFormat, &kAinFormat, &kArcFormat,
    &kBs2Format, &kBsaFormat, &kChzFormat, &kHapFormat, &kHpkFormat, &kHypFormat, &kLimFormat, &kQrkFormat, &kSqzFormat,
    &kTarFormat, &kTgzFormat, &kUc2Format, &kUfaFormat, &kZooFormat, &kZxzFormat, &kIs3Format,
};

// By type id.
constexpr std::array<const FormatSpec*, kArchiverCount> kFormats{
    &kAceFormat, &kAinFormat, &kArcFormat, &kArjFormat, &kBs2Format, &kBsaFormat, &kCabFormat, &kChzFormat, &kHaFormat,
    &kHapFormat, &kHpkFormat, &kHypFormat, &kIs3Format, &kLhaFormat, &kLimFormat, &kQrkFormat, &kRarFormat, &kSqzFormat,
    &kTarFormat, &kTgzFormat, &kUc2Format, &kUfaFormat, &kZipFormat, &kZooFormat, &kZxzFormat,
};

constexpr std::uint16_t kArcFileListType = 7339;
constexpr std::uint16_t kArcListingType = 20303;
constexpr std::int64_t kPageSize = 512;
// The number of offsets tried, not of bytes read. The window is three bytes longer, 508 + 4 - 1 =
// 511, so that a mark starting at the last offset, 507, can still be compared whole.
constexpr std::int64_t kScanWidth = 508;
constexpr std::size_t kMarkLength = 4;
// From the "PE" signature to the section table: 4 bytes of signature, 20 of file header and 224 of
// optional header.
constexpr std::int64_t kPeSectionsOffset = 248;
constexpr std::int64_t kPeSectionSize = 40;
// Entries of the segment table have this size too, so NeDataEnd uses it for both tables.
constexpr std::int64_t kNeTypeRecordSize = 8;
constexpr std::int64_t kNeNameRecordSize = 12;
constexpr int kNeDefaultShift = 9;

using Mark = std::array<std::uint8_t, kMarkLength>;

// The array bound admits only literals of exactly four characters and their closing zero, so a
// mark of another length does not compile. The zero is dropped.
constexpr Mark MarkOf(const char (&text)[kMarkLength + 1]) {
    return {static_cast<std::uint8_t>(text[0]), static_cast<std::uint8_t>(text[1]), static_cast<std::uint8_t>(text[2]),
            static_cast<std::uint8_t>(text[3])};
}

constexpr Mark kCoffMark{0x4C, 0x01, 0x03, 0x00};
constexpr Mark kAceMark = MarkOf("*ACE");
constexpr Mark kAceSfxMark = MarkOf("!sfx");
constexpr Mark kSfxMark = MarkOf("*SFX");
constexpr Mark kCabMark = MarkOf("MSCF");

// The marks at which a self-extractor's archive data may begin.
bool IsArchiveMark(std::span<const std::uint8_t> at) {
    static constexpr std::array kMarks{
        MarkOf("PK\x03\x04"),
        MarkOf("Rar!"),
        Mark{0x13, 0x5D, 0x65, 0x8C},
        Mark{0xDC, 0xA7, 0xC4, 0xFD},
        MarkOf("SChF"),
        MarkOf("SChD"),
        kCoffMark,
        kAceMark,
        kAceSfxMark,
        kSfxMark,
        kCabMark,
    };
    // The third and fourth bytes are the header size, low byte first. A high byte below 0x0B means
    // a size below 0x0B00, or 2816. `at` must hold at least four bytes.
    if (at[0] == 0x60 && at[1] == 0xEA && at[3] < 0x0B) return true;  // ARJ, with a header of a sane size
    return std::ranges::any_of(kMarks, [&](const Mark& mark) { return std::ranges::equal(mark, at.first(4)); });
}

template <std::integral T>
T ReadAt(core::TStream& stream, std::int64_t position) {
    // The stream is left just behind the value, and callers rely on that: a plain Read after this
    // takes the field that follows.
    stream.Seek(position);
    return stream.Read<T>();
}

Mark ReadMarkAt(core::TStream& stream, std::int64_t position) {
    Mark mark{};
    stream.Seek(position);
    stream.Read(mark);
    return mark;
}

// Where the sections of a PE file end: behind the one that starts last, or behind the one before a WinZip stub's own.
std::int64_t PeDataEnd(core::TStream& stream, std::int64_t header) {
    const std::uint16_t count = ReadAt<std::uint16_t>(stream, header + 6);
    const auto sectionAt = [&](std::int64_t index) { return header + kPeSectionsOffset + index * kPeSectionSize; };
    std::int64_t last = -1;
    std::int32_t lastOffset = 0;
    for (std::int64_t i = 0; i < count && stream.Ok(); ++i) {
        const auto offset = ReadAt<std::int32_t>(stream, sectionAt(i) + 20);
        // The section whose data starts furthest into the file wins, wherever it stands in the
        // table. The test for `last < 0` lets the first section in even when its offset is 0.
        if (last < 0 || offset > lastOffset) last = i, lastOffset = offset;
    }
    // Without sections there is no end to report, and the scan for a mark then runs from the start
    // of the file.
    if (last < 0) return 0;
    stream.Seek(sectionAt(last));
    if (stream.ReadChars(8) == "_winzip_" && last > 0) --last;
    const auto size = ReadAt<std::uint32_t>(stream, sectionAt(last) + 16);
    // Data offset plus data size: a section at 1024 with 512 bytes ends at 1536.
    return std::int64_t{ReadAt<std::int32_t>(stream, sectionAt(last) + 20)} + size;
}

// Where the segments or resources of a 16-bit Windows program end.
std::int64_t NeDataEnd(core::TStream& stream, std::int64_t header) {
    // The table offsets read here count from the NE header, not from the start of the file, so
    // `header` is added to each before use.
    const std::uint16_t segments = ReadAt<std::uint16_t>(stream, header + 0x1C);
    const std::uint16_t segmentTable = ReadAt<std::uint16_t>(stream, header + 0x22);
    const std::uint16_t resourceTable = ReadAt<std::uint16_t>(stream, header + 0x24);
    const std::uint16_t residentNames = ReadAt<std::uint16_t>(stream, header + 0x26);
    const std::uint16_t alignment = ReadAt<std::uint16_t>(stream, header + 0x32);
    // The remainder keeps a nonsensical value from the file within what a 64-bit shift allows.
    const int shift = alignment == 0 ? kNeDefaultShift : alignment % 32;
    // Equal offsets mean that the resource table is empty, so the end of the last segment is
    // taken. With sector 3, shift 9 and length 100 that is 1536 + 100 = 1636.
    if (resourceTable == residentNames) {
        const std::int64_t entry = header + segmentTable + kNeTypeRecordSize * (std::int64_t{segments} - 1);
        const std::int64_t sector = ReadAt<std::uint16_t>(stream, entry);
        const std::int64_t length = stream.Read<std::uint16_t>();
        return (sector << shift) + length;
    }
    const std::int64_t table = header + resourceTable;
    const int resourceShift = ReadAt<std::uint16_t>(stream, table) % 32;
    while (stream.Ok()) {
        const std::uint16_t type = stream.Read<std::uint16_t>();
        const std::uint16_t count = stream.Read<std::uint16_t>();
        if (type == 0 || !stream.Ok()) break;
        // Four of the type record's eight bytes are read already. The other four and the name
        // records of this type are passed over to reach the next type; a type of 0 ends the table.
        stream.Skip(kNeTypeRecordSize - 4 + std::int64_t{count} * kNeNameRecordSize);
    }
    stream.Reset();
    std::int64_t record = stream.GetPos() - kNeNameRecordSize;
    for (; record > table && stream.Ok(); record -= kNeNameRecordSize) {
        const std::uint16_t offset = ReadAt<std::uint16_t>(stream, record);
        const std::uint16_t length = stream.Read<std::uint16_t>();
        if (offset != 0) return std::int64_t{static_cast<std::uint16_t>(offset + length)} << resourceShift;
    }
    return 0;
}

// Where a program for DOS, or one of its successors, ends, and what may follow it begins.
std::int64_t ProgramEnd(core::TStream& stream, std::int64_t fileSize) {
    const std::int64_t lastPage = ReadAt<std::uint16_t>(stream, 2);
    const std::int64_t pages = stream.Read<std::uint16_t>();
    // The page count includes a partly filled last page. Three pages with 100 bytes in the last
    // end at 2 * 512 + 100 = 1124; a 0 there means that the last page is full, which gives 1536.
    const std::int64_t dosEnd = lastPage != 0 ? (pages - 1) * kPageSize + lastPage : pages * kPageSize;
    const std::uint16_t relocations = ReadAt<std::uint16_t>(stream, 0x18);
    const std::int64_t header = ReadAt<std::uint32_t>(stream, 0x3C);
    // A relocation table below 0x40 leaves no room in the DOS header for the pointer at 0x3C, so
    // what was read there is no header offset. The same fallback serves a file that ends within
    // 256 bytes of the supposed header.
    if (!stream.Ok() || relocations < 0x40 || fileSize <= header + 256) return dosEnd;
    stream.Seek(header);
    const std::string signature = stream.ReadChars(2);
    if (signature == "PE") return PeDataEnd(stream, header);
    if (signature == "NE") return NeDataEnd(stream, header);
    if (signature == "LX") {
        const std::int64_t names = ReadAt<std::uint32_t>(stream, header + 0x88);
        // Passes over one entry of the name table: its length byte, the name, a two-byte ordinal
        // and the closing zero. A table at 5000 with a name of 10 characters gives 5014.
        return names + ReadAt<std::uint8_t>(stream, names) + 4;
    }
    if (signature == "LE") {
        const std::int64_t pageCount = ReadAt<std::uint32_t>(stream, header + 0x14);
        const std::int64_t pageSize = ReadAt<std::uint32_t>(stream, header + 0x28);
        const std::int64_t lastSize = ReadAt<std::uint32_t>(stream, header + 0x2C);
        const std::int64_t dataPages = ReadAt<std::uint32_t>(stream, header + 0x80);
        // All pages but the last are full. Five pages of 4096 bytes with 100 in the last, and data
        // from 1000, end at 16384 + 1000 + 100 = 17484.
        return (pageCount - 1) * pageSize + dataPages + lastSize;
    }
    return dosEnd;
}

// Looks for a format's mark in the first bytes from `start`, and follows what self-extractors of some formats put
// before their archive.
std::int64_t ScanSfxSignature(core::TStream& stream, std::int64_t start) {
    std::array<std::uint8_t, kScanWidth + kMarkLength - 1> window{};
    stream.Seek(start);
    const std::size_t filled = stream.ReadSome(window);
    std::optional<std::int64_t> found;
    // The first bound keeps the comparison within the bytes really read, as the file may end
    // inside the window. The mark nearest to `start` wins.
    for (std::size_t k = 0; k + kMarkLength <= filled && k < kScanWidth; ++k) {
        if (IsArchiveMark(std::span(window).subspan(k, kMarkLength))) {
            found = k;
            break;
        }
    }
    if (!found) {
        // A window that was not filled means that the file ends here, so there is nothing further
        // on to look for.
        if (filled < window.size()) return start;
        // A cabinet behind a stub that says how long it is.
        const std::int64_t length = ReadAt<std::uint32_t>(stream, start);
        return ReadMarkAt(stream, start + length + 4) == kCabMark ? start + length + 4 : start;
    }
    start += *found;
    Mark mark = ReadMarkAt(stream, start);
    if (mark == kCoffMark) {
        const std::int64_t first = ReadAt<std::uint32_t>(stream, start + 0x68);
        // Both values are distances to add up: a mark at 2000 with 300 and 5000 gives 7300.
        return start + first + ReadAt<std::uint32_t>(stream, start + 0x6C);
    }
    if (mark == kAceSfxMark) {
        const std::int64_t length = ReadAt<std::uint32_t>(stream, start + 6);
        const std::uint32_t solidFlag = ReadAt<std::uint32_t>(stream, start + 14);
        start += length + 8;
        mark = ReadMarkAt(stream, start);
        // Turning the mark into "*SFX" sends this case past the return below and into the branch
        // that skips two blocks.
        if (solidFlag != 0 && mark == kAceMark) mark = kSfxMark;
    }
    if (mark == kAceMark) return start - 8;  // the main header begins 8 bytes before the second "*" of "**ACE**"
    if (mark == kSfxMark) {
        // Steps over two blocks, each with a 16-bit length, and the data of the second. With the
        // mark at 1008, `start` becomes 1002; a length of 50 there puts `second` at 1056; a length
        // of 40 there gives 1098, and 3000 bytes of data, read at 1061, give 4098.
        start -= 6;
        start += ReadAt<std::uint16_t>(stream, start) + 4;
        const std::int64_t second = start;
        start += ReadAt<std::uint16_t>(stream, second) + 2;
        return start + ReadAt<std::uint32_t>(stream, second + 5);
    }
    return start;
}

std::unique_ptr<TArchiver> NewArchiver(const FormatSpec& format, const core::TIniFile& ini) { return format.make(ini); }

}  // namespace

void FindArchiveStart(ArcScan& scan) {
    core::TStream& stream = scan.stream;
    const std::int64_t size = stream.GetSize();
    stream.Seek(scan.start);
    const std::string head = stream.ReadChars(2);
    // ProgramEnd reads its fields at fixed offsets from the beginning of the file, not from
    // `scan.start`.
    if (stream.Ok() && (head == "MZ" || head == "ZM")) scan.start = ProgramEnd(stream, size);
    stream.Reset();
    // The end is computed from header fields that may hold anything. No pages with 100 bytes in
    // the last, for instance, gives -412, which becomes 0.
    scan.start = std::clamp<std::int64_t>(scan.start, 0, size);
    scan.start = std::clamp<std::int64_t>(ScanSfxSignature(stream, scan.start), 0, size);
    // The scan may well have read past the end; that says nothing about the archive.
    stream.Reset();
    stream.Seek(scan.start);
}

namespace {

const FormatSpec* DetectFrom(ArcScan& scan, std::int64_t start) {
    for (const FormatSpec* format : kDetectors) {
        // A test may move the stream, make it fail or change `scan.start`, so each one gets the
        // same state afresh. After a match nothing is put back, because the reader goes on from
        // where the test left things.
        scan.stream.Reset();
        scan.stream.Seek(start);
        scan.start = start;
        if (format->detect(scan)) return format;
    }
    scan.start = start;
    scan.stream.Reset();
    scan.stream.Seek(start);
    return nullptr;
}

}  // namespace

// A file that merely begins with "MZ", such as a tar of "MZ.TXT", has no program to pass over: what follows the
// supposed program is tried first, then the file from its start.
std::unique_ptr<TArchiver> DetectArchive(ArcScan& scan, const core::TIniFile& ini) {
    const std::int64_t start = scan.start;
    const FormatSpec* format = DetectFrom(scan, start);
    // With a start of 0 a second pass would only repeat the first.
    if (!format && start != 0) format = DetectFrom(scan, 0);
    if (!format) {
        // The second pass leaves `scan.start` at 0, so the caller's own value is put back.
        scan.start = start;
        scan.stream.Seek(start);
        return nullptr;
    }
    return NewArchiver(*format, ini);
}

std::unique_ptr<TArchiver> DetectArchive(ArcScan& scan) {
    return DetectArchive(scan, core::TIniFile(ArchiverIniPath()));
}

std::uint8_t ArchiverIdBySign(std::string_view sign) {
    // Only the first four characters count, so "ZIP:" is found at the head of a longer text. A
    // shorter text is compared as it is.
    sign = sign.substr(0, 4);
    for (const FormatSpec* format : kDetectors) {
        if (format->sign == sign) return static_cast<std::uint8_t>(format->id);
    }
    return kNoArchiver;
}

// The id is the index, so the order of `kFormats` must follow the ids; a swapped pair would hand
// out the wrong format.
const FormatSpec* FindFormat(std::uint8_t id) { return id < kFormats.size() ? kFormats[id] : nullptr; }

std::unique_ptr<TArchiver> NewArchiverById(std::uint8_t id, const core::TIniFile& ini) {
    const FormatSpec* format = FindFormat(id);
    return format ? NewArchiver(*format, ini) : nullptr;
}

std::unique_ptr<TArchiver> NewArchiverById(std::uint8_t id) {
    return NewArchiverById(id, core::TIniFile(ArchiverIniPath()));
}

void RegisterArchiverTypes() {
    // Each slot is dereferenced. Raising `kArchiverCount` without adding a row to `kFormats` would
    // leave a null pointer here.
    for (const FormatSpec* format : kFormats) format->registerType();
    core::RegisterType<TArcFileList>(kArcFileListType);
    core::RegisterType<TArcListing>(kArcListingType);
}

}  // namespace archives
