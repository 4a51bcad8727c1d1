#include <optional>
#include <vector>

#include "archives/formats/format.h"
#include "core/streams/bytes.h"

// IS3: an archive header that gives the number of files at 12, and, counted from the archive's start, the table of
// directories at 41 and the first file entry at 51. A directory entry is its file count, its own size and the length of
// its name, which follows; a file entry has its directory's index at 1, the size at 3, the packed size at 7, the date
// at 15 and the time at 17, and at 29 the length of its name, which follows, and 13 more bytes.

namespace archives {
namespace {

constexpr ArchiverDefaults kDefaults{
    .texts = {.packer = "ICOMP",
              .unpacker = "ICOMP",
              .extract = "-d",
              .extractWithPathnames = "-d -i",
              .add = "-c",
              .move = "-c",
              .erase = "-r",
              .test = "-dt -i",
              .recurseSubDirs = "-i",
              .storeCompression = "-sn",
              .fastestCompression = "-sl",
              .fastCompression = "-sm",
              .normalCompression = "-sh",
              .goodCompression = "-sh",
              .bestCompression = "-sh"},
    .listChar = ' ',
    .passDirNames = false,
    .useLfn = true,
};

constexpr std::int64_t kFileEntry = 30;
constexpr std::int64_t kFileTrailer = 13;
constexpr std::int64_t kDirectoryHead = 6;
constexpr std::uint16_t kNoDirectory = 0x8000;

bool IsIs3(ArcScan& scan) {
    const std::string mark = scan.stream.ReadChars(4);
    return mark == std::string_view("\x13\x5D\x65\x8C", 4);
}

class Is3Reader {
public:
    ArcStatus GetFile(ArcScan& scan, const TArchiver&) {
        core::TStream& stream = scan.stream;
        if (!filesLeft_) {
            stream.Seek(scan.start + 12);
            filesLeft_ = static_cast<std::uint16_t>(stream.Read<std::uint32_t>());
            stream.Seek(scan.start + 41);
            dirTablePos_ = stream.Read<std::uint32_t>() + scan.start;
            stream.Seek(scan.start + 51);
            stream.Seek(stream.Read<std::uint32_t>() + scan.start);
        }
        const std::int64_t start = stream.GetPos();
        if (*filesLeft_ == 0) return ArcStatus::End;
        const std::vector<std::uint8_t> fixed = stream.ReadBytes(kFileEntry);
        if (!stream.Ok()) return ArcStatus::Damaged;
        ArcEntry& entry = scan.entry;
        entry = {};
        const std::uint8_t nameLength = fixed[29];
        entry.name = stream.ReadChars(nameLength);
        if (!stream.Ok()) return ArcStatus::Damaged;
        const std::string directory = DirectoryName(stream, core::GetLittleEndian<std::uint16_t>(fixed, 1));
        if (!directory.empty()) entry.name = directory + "\\" + entry.name;
        entry.size = core::GetLittleEndian<std::uint32_t>(fixed, 3);
        entry.packedSize = core::GetLittleEndian<std::uint32_t>(fixed, 7);
        entry.dateTime =
            DosTime(core::GetLittleEndian<std::uint16_t>(fixed, 15), core::GetLittleEndian<std::uint16_t>(fixed, 17));
        --*filesLeft_;
        scan.MoveOn(start, start + kFileEntry + nameLength + kFileTrailer);
        return ArcStatus::Entry;
    }

private:
    // The name of a directory of the table, which is walked once, as far as an index asks. None for an index beyond
    // the table.
    std::string DirectoryName(core::TStream& stream, std::uint16_t index) {
        if (index >= kNoDirectory) return {};
        while (directories_.size() <= index && !tableEnded_) {
            const std::int64_t at = directories_.empty() ? dirTablePos_ : nextDirectory_;
            stream.Seek(at);
            const std::vector<std::uint8_t> head = stream.ReadBytes(kDirectoryHead);
            const std::string name = stream.ReadChars(core::GetLittleEndian<std::uint16_t>(head, 4));
            const auto size = core::GetLittleEndian<std::uint16_t>(head, 2);
            tableEnded_ = !stream.Ok() || size == 0;
            stream.Reset();
            if (!tableEnded_) directories_.push_back(name);
            nextDirectory_ = at + size;
        }
        return index < directories_.size() ? directories_[index] : std::string();
    }

    std::optional<std::uint16_t> filesLeft_;  // none until the archive header has been read
    std::int64_t dirTablePos_ = 0;
    std::int64_t nextDirectory_ = 0;
    std::vector<std::string> directories_;
    bool tableEnded_ = false;
};

using TIs3Archiver = TFormatArchiver<Is3Reader, kIs3Format>;

}  // namespace

const FormatSpec kIs3Format{ArchiverId::Is3,       "IS3:", 9224, kDefaults, IsIs3, TIs3Archiver::Make,
                            TIs3Archiver::Register};

}  // namespace archives
