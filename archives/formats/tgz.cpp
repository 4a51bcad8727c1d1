#include "archives/formats/format.h"
#include "core/files/files.h"
#include "core/streams/bytes.h"
#include "core/time/dates.h"
#include "host/text/names.h"

// A file packed by gzip, or by compress, as one entry. A gzip header is: 0-1 identification; 2 method; 3 flags; 4-7
// Unix time; 8 extra flags; 9 system; with flag 04h the length of an extra field at 10 and the field; with flag 08h
// the name of the packed file, ending in a zero. The last 4 bytes of the file hold the size, modulo 4 GiB.

namespace archives {
namespace {

constexpr ArchiverDefaults kDefaults{
    .texts = {.unpacker = "UNTGZ", .extract = "-d", .extractWithPathnames = "-d", .test = "-t"},
    .listChar = ' ',
    .passDirNames = false,
    .useLfn = false,
};

constexpr std::uint8_t kExtraField = 0x04;
constexpr std::uint8_t kStoredName = 0x08;
constexpr std::int64_t kFixedHeader = 10;
constexpr std::size_t kLongestName = 255;
// Where a name that never ends is given up.
constexpr std::size_t kNameSearch = 4096;

bool IsTgz(ArcScan& scan) {
    const std::string mark = scan.stream.ReadChars(2);
    scan.stream.Seek(scan.start);
    return scan.stream.Ok() && (mark == "\x1F\x8B" || mark == "\x1F\x9D");
}

// The archive's own name without the extension that packing gave it: "notes.txt" of "notes.txt.gz", and "x.tar" of
// "x.tgz", as gzip itself has it.
std::string NameWithoutPackedExtension(std::string_view path) {
    std::string name(path.substr(path.find_last_of("\\/") + 1));
    const std::size_t dot = name.rfind('.');
    if (name.empty() || (name.back() != 'z' && name.back() != 'Z') || dot == std::string::npos || dot == 0) {
        return name;
    }
    std::string extension = name.substr(dot + 1);
    for (char& c : extension) c = static_cast<char>(c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c);
    name.erase(dot);
    if (extension == "TGZ" || extension == "TAZ") name += ".tar";
    return name;
}

// A gzip header's time of 0, and compress, which keeps none, give the packed file the time of the file that holds
// it, as gzip itself does.
constexpr std::uint32_t kNoTime = 0;

core::PackedTime TimeOf(const ArcScan& scan, std::uint32_t unixTime) {
    if (unixTime != kNoTime) return core::UnixToPackedTime(unixTime);
    const auto info = core::GetFileInfo(scan.fileName);
    return core::UnixToPackedTime(info ? info->modified.seconds : kNoTime);
}

struct TgzReader {
    ArcStatus GetFile(ArcScan& scan, const TArchiver&) {
        core::TStream& stream = scan.stream;
        const std::vector<std::uint8_t> head = stream.ReadBytes(8);
        if (!stream.Ok() || stream.Eof()) return ArcStatus::End;
        ArcEntry& entry = scan.entry;
        entry = {};
        const bool compress = head[1] == 0x9D;
        entry.dateTime = TimeOf(scan, compress ? kNoTime : core::GetLittleEndian<std::uint32_t>(head, 4));
        const std::uint8_t flags = head[3];
        if ((flags & kStoredName) != 0 && !compress) {
            std::int64_t at = kFixedHeader;
            if ((flags & kExtraField) != 0) at += 2 + core::GetLittleEndian<std::uint16_t>(stream.ReadBytes(4), 2);
            stream.Seek(scan.start + at);
            entry.name = ReadZeroEnded(stream, kLongestName, kNameSearch);
            stream.Reset();
        }
        if (entry.name.empty()) entry.name = host::ToHostName(NameWithoutPackedExtension(scan.fileName));
        entry.packedSize = static_cast<std::uint64_t>(stream.GetSize());
        stream.Seek(stream.GetSize() - 4);
        entry.size = stream.Read<std::uint32_t>();
        if (!stream.Ok()) return ArcStatus::Damaged;
        return ArcStatus::Entry;
    }
};

using TTgzArchiver = TFormatArchiver<TgzReader, kTgzFormat>;

}  // namespace

const FormatSpec kTgzFormat{ArchiverId::Tgz,       "TGZ:", 9225, kDefaults, IsTgz, TTgzArchiver::Make,
                            TTgzArchiver::Register};

}  // namespace archives
