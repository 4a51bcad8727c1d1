/*
 * Reads a table through a window of cached records and changes it in place. `Open` gives a table
 * only if `ReadHeader` accepts the header and the field descriptors. `FieldText` cuts its text out
 * of what `GetRecord` returns, and both hand out views into the cache, which hold only until
 * another record is loaded or `Write` is called. The file is opened for reading first, and
 * `MakeWritable` replaces it when a change is wanted.
 */
#include "desk/dbf/dbf_table.h"

#include <algorithm>
#include <limits>

#include "core/files/file_utils.h"
#include "core/files/files.h"
#include "core/streams/bytes.h"

namespace desk {
namespace {

using core::GetLittleEndian;

constexpr int kCacheSize = 64 * 1024;
constexpr std::size_t kRecordCountAt = 4, kHeaderLengthAt = 8, kRecordLengthAt = 10;
constexpr std::size_t kLengthAt = 16, kDecimalsAt = 17;

// Whether the decimals of a character field are the high byte of its length.
enum class Lengths : std::uint8_t { Wide, Narrow };

bool IsControl(char c) { return static_cast<std::uint8_t>(c) < ' '; }

std::string ReadText(host::File& file, std::int64_t position, std::size_t count) {
    std::string text(count, '\0');
    // A short read shortens the text, and a failed one empties it.
    text.resize(file.ReadAt(position, core::AsWritableBytes(text)).ValueOr(0));
    return text;
}

// Nothing unless the descriptors end properly within the header.
std::vector<TDbfFieldItem> ReadFields(std::string_view descriptors, Lengths lengths) {
    std::vector<TDbfFieldItem> fields;
    int offset = 1;
    // The size must be more than one descriptor, because the end mark has to follow the last one.
    for (; descriptors.size() > kDbfDescriptorSize && !IsControl(descriptors.front());
         descriptors.remove_prefix(kDbfDescriptorSize)) {
        const auto bytes = core::AsBytes(descriptors);
        const std::string_view name = descriptors.substr(0, kDbfLongestName);
        TDbfFieldItem field{std::string(name.begin(), std::ranges::find_if(name, IsControl)),
                            static_cast<DbfType>(descriptors[kDbfNameSize]), bytes[kLengthAt], bytes[kDecimalsAt],
                            offset};
        if (field.type == DbfType::Character && lengths == Lengths::Wide) {
            field.length = GetLittleEndian<std::uint16_t>(bytes, kLengthAt);
            field.decimals = 0;
        }
        offset += field.length;
        fields.push_back(std::move(field));
    }
    if (!descriptors.starts_with(kDbfEndOfFields)) fields.clear();
    return fields;
}

// The fields must not be empty. The offset already counts the deleted mark, so this is the length
// of the whole record.
int LengthOf(const std::vector<TDbfFieldItem>& fields) { return fields.back().offset + fields.back().length; }

}  // namespace

std::unique_ptr<TDbfTable> TDbfTable::Open(std::string_view path) {
    auto file = core::OpenFile(path, host::OpenMode::Read);
    if (!file) return nullptr;
    std::unique_ptr<TDbfTable> table(new TDbfTable(core::ExpandPath(path), *std::move(file)));
    return table->ReadHeader() ? std::move(table) : nullptr;
}

bool TDbfTable::ReadHeader() {
    const auto info = file_->Info();
    const std::string header = ReadText(*file_, 0, kDbfHeaderSize);
    const auto bytes = core::AsBytes(header);
    recordCount = std::max(GetLittleEndian<std::int32_t>(bytes, kRecordCountAt), 0);
    headerLength_ = GetLittleEndian<std::uint16_t>(bytes, kHeaderLengthAt);
    recordLength_ = GetLittleEndian<std::uint16_t>(bytes, kRecordLengthAt);
    // A record length of 0 would divide by zero below and in `GetRecord`.
    if (!info || headerLength_ <= std::ssize(header) || info->size < headerLength_ || recordLength_ == 0) return false;

    const std::string descriptors = ReadText(*file_, kDbfHeaderSize, headerLength_ - header.size());
    fields_ = ReadFields(descriptors, Lengths::Wide);
    if (fields_.empty()) return false;
    // The record length in the header tells which reading is right. Length bytes 44 and 1 mean 300
    // when read wide; if the records are too short for that, the field has 44 characters and 1
    // decimal.
    if (LengthOf(fields_) != recordLength_) fields_ = ReadFields(descriptors, Lengths::Narrow);
    lengthOfFields_ = LengthOf(fields_);
    // This comes after the lengths were compared with the header, since it would change the sum.
    // The offsets stay as they were read.
    for (TDbfFieldItem& field : fields_) field.length = std::max(field.length, 1);

    // The count is stored in 32 bits, so a table has no more records than that.
    recordsInFile_ =
        std::min<std::int64_t>((info->size - headerLength_) / recordLength_, std::numeric_limits<std::int32_t>::max());
    return true;
}

std::string_view TDbfTable::GetRecord(std::int64_t record) {
    // The header may promise more records than the file holds, so the smaller number counts.
    if (record < 0 || record >= std::min(recordCount, recordsInFile_)) return {};

    const auto isCached = [&] {
        return record >= cacheFirst_ && record < cacheFirst_ + std::ssize(cache_) / recordLength_;
    };
    if (!isCached()) {
        // A record length fits 16 bits, so the count is at least 1. The window lies around the
        // record to serve moves both ways: with records of 100 bytes it holds 655, and record 1000
        // loads from 673.
        const int count = kCacheSize / recordLength_;
        cacheFirst_ = std::max<std::int64_t>(record - count / 2, 0);
        cache_ = ReadText(*file_, PositionOf(cacheFirst_), count * recordLength_);
    }
    // The second check catches a short read that did not reach the whole record.
    return isCached() ? std::string_view(cache_).substr((record - cacheFirst_) * recordLength_, recordLength_) : "";
}

std::string_view TDbfTable::FieldText(std::int64_t record, const TDbfFieldItem& field) {
    const std::string_view text = GetRecord(record);
    // Both ends are clipped to the record: in one of 20 bytes, a field of 10 at offset 15 gives 5
    // characters, and one at offset 25 gives none.
    return text.substr(std::min<std::size_t>(field.offset, text.size()), field.length);
}

bool TDbfTable::MakeWritable() {
    // The file is reopened at most once. After a refusal the table goes on with the file it has
    // for reading.
    if (writeState_ == WriteState::ReadOnly) {
        auto file = core::OpenFile(fileName_, host::OpenMode::ReadWrite);
        writeState_ = file ? WriteState::Writable : WriteState::Refused;
        if (file) file_ = *std::move(file);
    }
    return writeState_ == WriteState::Writable;
}

bool TDbfTable::Write(std::int64_t record, int offset, std::string_view bytes) {
    if (offset + bytes.size() > GetRecord(record).size() || !MakeWritable()) return false;
    const bool written = file_->WriteAt(PositionOf(record) + offset, core::AsBytes(bytes)) && file_->Sync();
    // The cache is dropped even after a failure, for part of the bytes may have reached the file.
    cache_.clear();
    return written;
}

}  // namespace desk
