/*
 * Keeps the listing of an archive as a run of records, in memory first and in a temporary file
 * when memory will not do. Each record begins with a kind byte and a 16-bit length that counts
 * these 3 bytes too, and an end record closes the run. AddEntry appends over the end record,
 * Rewind sets a starting point and an optional directory, and ReadNext then delivers one entry per
 * call. Once failed_ is set by a write or a read, adding and reading give false.
 */
#include "archives/listing/arc_listing.h"

#include <algorithm>
#include <array>

#include "core/streams/file_stream.h"
#include "core/streams/memory_stream.h"
#include "core/text/letter_case.h"

namespace archives {
namespace {

// These values go into stored listings, so changing one would make earlier listings unreadable.
enum class RecordKind : std::uint8_t { DirectoryPath = 2, File = 3, Directory = 4, End = 5 };

constexpr std::size_t kRecordHead = 3;
constexpr std::size_t kShortField = 12;
// Head 3, short name 1 + 12, two sizes 16, time 4, attributes 1, length of the name 1 and a
// closing zero 1.
constexpr std::size_t kEntryFixed = 39;  // an entry's record without its name
constexpr std::size_t kLongestText = 255;
constexpr std::size_t kCopyPiece = 512;
constexpr std::size_t kFileBuffer = 4096;
constexpr std::string_view kSwapExtension = "SWD";

// Builds one or more records in a row. Begin leaves the length at 0 and End fills it in, so each
// Begin needs its End before the next Begin.
class RecordWriter {
public:
    void Begin(RecordKind kind) {
        start_ = bytes_.size();
        bytes_.push_back(static_cast<std::uint8_t>(kind));
        bytes_.insert(bytes_.end(), 2, 0);
    }
    void Byte(std::uint8_t value) { bytes_.push_back(value); }
    template <std::integral T>
    void Number(T value) {
        std::array<std::uint8_t, sizeof(T)> field{};
        core::PutLittleEndian<T>(field, 0, value);
        bytes_.insert(bytes_.end(), field.begin(), field.end());
    }
    // The length byte counts the text alone, not the zeros that fill it up to width. Callers keep
    // the text within 255 characters, as the byte holds no more.
    void Text(std::string_view text, std::size_t width = 0) {
        Byte(static_cast<std::uint8_t>(text.size()));
        bytes_.insert(bytes_.end(), text.begin(), text.end());
        if (width > text.size()) bytes_.insert(bytes_.end(), width - text.size(), 0);
    }
    void End() {
        core::PutLittleEndian<std::uint16_t>(bytes_, start_ + 1, static_cast<std::uint16_t>(bytes_.size() - start_));
    }
    std::span<const std::uint8_t> Bytes() const { return bytes_; }

private:
    std::vector<std::uint8_t> bytes_;
    std::size_t start_ = 0;
};

std::string UpperCase(std::string_view text) {
    std::string upper(text);
    core::UpStr(upper);
    return upper;
}

// A length byte and the text, within a record's bytes.
std::string RecordText(std::span<const std::uint8_t> record, std::size_t at) {
    if (at >= record.size()) return {};
    // A length byte that claims more than the record holds is cut: 200 with 10 bytes left gives
    // 10.
    const std::size_t length = std::min<std::size_t>(record[at], record.size() - at - 1);
    return std::string(core::AsText(record.subspan(at + 1, length)));
}

}  // namespace

TArcListing::TArcListing(std::int64_t memoryLimit) : memoryLimit_(memoryLimit) {
    MoveToNextStage();
    RecordWriter end;
    end.Begin(RecordKind::End);
    end.End();
    // A new listing consists of its end record from the start, which WriteRecords then expects to
    // find at the end of the bytes.
    WriteRecords(end.Bytes());
}

TArcListing::TArcListing(core::TStream& stream) : memoryLimit_(kDefaultMemoryLimit) {
    dirCount_ = stream.Read<std::uint32_t>();
    entryCount_ = stream.Read<std::uint32_t>();
    totalSize_ = stream.Read<std::uint64_t>();
    totalPacked_ = stream.Read<std::uint64_t>();
    const std::int64_t length = stream.Read<std::uint32_t>();
    // Even an empty listing has an end record, so fewer than 3 bytes cannot be one.
    if (!stream.Ok() || length > stream.Remaining() || length < static_cast<std::int64_t>(kRecordHead)) {
        stream.Reject();
        return;
    }
    const std::int64_t dataStart = stream.GetPos();
    while (MoveToNextStage()) {
        // Each stage takes the whole listing again from its beginning, as a failed copy may have
        // used up part of the source.
        stream.Seek(dataStart);
        if (data_->CopyFrom(stream, length)) break;
        if (!stream.Ok()) return;
    }
    end_ = length;
    failed_ = !data_;
    Rewind();
}

TArcListing::~TArcListing() = default;

void TArcListing::Store(core::TStream& stream) const {
    // The order and widths here are those that the constructor from a stream reads back.
    stream.Write<std::uint32_t>(dirCount_);
    stream.Write<std::uint32_t>(entryCount_);
    stream.Write<std::uint64_t>(totalSize_);
    stream.Write<std::uint64_t>(totalPacked_);
    if (!data_ || failed_) {
        // What could not be kept is stored as an empty listing.
        stream.Write<std::uint32_t>(kRecordHead);
        stream.Write<std::uint8_t>(static_cast<std::uint8_t>(RecordKind::End));
        return stream.Write<std::uint16_t>(kRecordHead);
    }
    stream.Write<std::uint32_t>(static_cast<std::uint32_t>(end_));
    data_->Reset();
    // This moves the position of data_, which ReadNext does not mind, since it seeks to readPos_
    // before each record.
    data_->Seek(0);
    if (!stream.CopyFrom(*data_, end_)) stream.Error(core::StreamStatus::WriteError);
}

bool TArcListing::AddEntry(std::string_view path, std::string_view key, std::uint64_t size, std::uint64_t packedSize,
                           core::PackedTime dateTime, ArcAttrs attr) {
    if (!data_ || failed_) return false;
    RecordWriter records;
    // An empty key adds no entry: the end record is merely written again.
    if (!key.empty()) {
        // "a\b\c.txt" splits at 4 into "a\b\" and "c.txt". Without a backslash npos + 1 is 0, the
        // directory is empty and becomes "\".
        const std::size_t split = path.find_last_of('\\') + 1;
        std::string dir(path.substr(0, split));
        if (dir.empty() || dir.back() != '\\') dir.push_back('\\');
        const std::string_view name = path.substr(split);
        // Refused before any counter or lastDir_ has changed, so the listing stays as it was.
        if (dir.size() > kLongestText || name.size() > kLongestText) return false;
        // Entries carry no directory of their own; the latest path record applies to them. A new
        // one is written only when the directory differs in more than letter case.
        if (UpperCase(dir) != UpperCase(lastDir_)) {
            lastDir_ = dir;
            records.Begin(RecordKind::DirectoryPath);
            records.Text(dir);
            records.End();
            ++recordCount_;
        }
        const bool isDirectory = attr.Has(ArcAttr::Directory);
        const std::string_view shortName = key.substr(key.find_last_of('\\') + 1).substr(0, kShortField);
        records.Begin(isDirectory ? RecordKind::Directory : RecordKind::File);
        records.Text(shortName, kShortField);
        records.Number<std::uint64_t>(size);
        records.Number<std::uint64_t>(packedSize);
        records.Number<std::uint32_t>(dateTime);
        records.Byte(attr.Bits());
        records.Text(name);
        records.Byte(0);
        records.End();
        totalSize_ += size;
        totalPacked_ += packedSize;
        ++entryCount_;
        ++recordCount_;
        if (isDirectory) ++dirCount_;
    }
    records.Begin(RecordKind::End);
    records.End();
    WriteRecords(records.Bytes());
    atEnd_ = true;
    return !failed_;
}

// Over the end record, which the bytes end with again.
void TArcListing::WriteRecords(std::span<const std::uint8_t> bytes) {
    // The first new byte replaces the kind byte of the old end record: with end_ at 3, 52 new
    // bytes go to 0 and end_ becomes 52.
    const std::int64_t at = std::max<std::int64_t>(end_ - static_cast<std::int64_t>(kRecordHead), 0);
    const std::int64_t newEnd = at + std::ssize(bytes);
    while (!failed_) {
        // The limit binds only the memory stage; after the move the loop comes round and writes to
        // the file.
        if (stage_ == 1 && newEnd > memoryLimit_) {
            if (!MoveToNextStage()) break;
            continue;
        }
        data_->Reset();
        data_->Seek(at);
        data_->Write(bytes);
        if (data_->Ok()) {
            // end_ advances only after a successful write. Until then a change of stage copies the
            // old extent, and the retry writes the whole batch at the same place.
            end_ = newEnd;
            return;
        }
        if (!MoveToNextStage()) break;
    }
    failed_ = true;
}

// Memory first, then a temporary file; what was written so far comes along.
bool TArcListing::MoveToNextStage() {
    // stage_ only rises, so a stage that failed is not tried again and callers that loop on this
    // method come to an end.
    while (stage_ < 2) {
        ++stage_;
        std::unique_ptr<core::TStream> next;
        if (stage_ == 1) {
            next = std::make_unique<core::TMemoryStream>();
        } else {
            next = std::make_unique<core::TTempStream>(kSwapExtension, kFileBuffer);
        }
        if (!next->Ok()) continue;
        if (data_) {
            data_->Reset();
            data_->Seek(0);
            for (std::int64_t copied = 0; copied < end_ && next->Ok();) {
                const std::int64_t piece = std::min<std::int64_t>(kCopyPiece, end_ - copied);
                // A failed copy is marked on the new stream, which ends the loop and keeps that
                // stream from being adopted.
                if (!next->CopyFrom(*data_, piece)) next->Error(core::StreamStatus::WriteError);
                copied += piece;
            }
            if (!next->Ok()) continue;
        }
        // The old stream is given up only here, when everything has been copied.
        data_ = std::move(next);
        return true;
    }
    failed_ = true;
    return false;
}

void TArcListing::Rewind(std::string_view dir) {
    if (!data_) return;
    readPos_ = 0;
    // Nothing but the end record means there is nothing to read.
    atEnd_ = end_ <= static_cast<std::int64_t>(kRecordHead) || failed_;
    current_ = {};
    dirFilter_ = dir;
    // Directory records end in a backslash, so the filter must too for the comparison in ReadNext.
    if (!dirFilter_.empty() && dirFilter_.back() != '\\') dirFilter_.push_back('\\');
    curDir_.clear();
}

bool TArcListing::ReadNext() {
    current_ = {};
    atEnd_ = true;
    if (!data_ || failed_) return false;
    bool found = false;
    const std::string filter = UpperCase(dirFilter_);
    data_->Reset();
    while (readPos_ + static_cast<std::int64_t>(kRecordHead) <= end_) {
        data_->Seek(readPos_);
        const auto kind = static_cast<RecordKind>(data_->Read<std::uint8_t>());
        const std::int64_t length = data_->Read<std::uint16_t>();
        // A length below 3 would not get past the head, and one beyond end_ would leave the
        // listing; either makes the whole listing failed.
        if (!data_->Ok() || length < static_cast<std::int64_t>(kRecordHead) || readPos_ + length > end_) {
            failed_ = true;
            return false;
        }
        if (kind == RecordKind::End) break;
        const std::vector<std::uint8_t> record = data_->ReadBytes(length - kRecordHead);
        if (!data_->Ok()) {
            failed_ = true;
            return false;
        }
        readPos_ += length;
        if (kind == RecordKind::DirectoryPath) {
            curDir_ = RecordText(record, 0);
            continue;
        }
        // Records of an unknown kind are skipped by their length.
        if (kind != RecordKind::File && kind != RecordKind::Directory) continue;
        // Guards the fixed offsets below, the last of which is 34.
        if (record.size() + kRecordHead < kEntryFixed) {
            failed_ = true;
            return false;
        }
        if (!filter.empty() && filter != UpperCase(curDir_)) continue;
        // The offsets below are those of the record less its head.
        current_.isDirectory = kind == RecordKind::Directory;
        // Only the 13 bytes of the field are passed, so a wrong length byte cannot draw in the
        // sizes after it.
        current_.shortName = RecordText(std::span(record).first(kShortField + 1), 0);
        current_.size = core::GetLittleEndian<std::uint64_t>(record, 13);
        current_.packedSize = core::GetLittleEndian<std::uint64_t>(record, 21);
        current_.dateTime = core::GetLittleEndian<std::uint32_t>(record, 29);
        current_.attr = ArcAttrs::FromBits(record[33]);
        current_.name = RecordText(record, 34);
        // Fewer than 4 bytes left can only be the end record. With a filter, atEnd_ may stay false
        // though no further entry matches; the next call then returns false.
        atEnd_ = end_ - readPos_ < 4;
        found = true;
        if (!current_.name.empty()) break;
    }
    return found;
}

}  // namespace archives
