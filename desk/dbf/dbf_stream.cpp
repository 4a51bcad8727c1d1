/*
 * Writes a table from front to back without returning to the header. The record count is therefore
 * needed at construction, and the caller must then append just that many records, call `WriteEof`
 * and close the stream. Nothing here counts the records.
 */
#include "desk/dbf/dbf_stream.h"

#include "core/text/strings.h"

namespace desk {
namespace {

constexpr std::uint8_t kVersion = 3;
constexpr std::size_t kDateSize = 3;
constexpr std::size_t kReservedInHeader = 20;
constexpr std::size_t kReservedBeforeLength = 4;
constexpr std::size_t kReservedAfterDecimals = 14;

}  // namespace

TDbfStream::TDbfStream(std::string_view path, std::vector<TDbfFieldItem> fields, int recordCount)
    : TBufStream(path, core::StreamMode::Replace), fields_(std::move(fields)) {
    WriteHeader(recordCount);
}

void TDbfStream::WriteHeader(int recordCount) {
    // The deleted mark takes the first byte, so fields of 10 and 5 give records of 16.
    int recordLength = 1;
    for (const TDbfFieldItem& field : fields_) recordLength += field.length;

    Write<std::uint8_t>(kVersion);
    WriteZeros(kDateSize);
    Write<std::int32_t>(recordCount);
    // The end mark after the descriptors counts too: two fields give 32 + 64 + 1 = 97.
    WriteChecked<std::uint16_t>(kDbfHeaderSize + kDbfDescriptorSize * fields_.size() + 1);
    WriteChecked<std::uint16_t>(recordLength);
    WriteZeros(kReservedInHeader);
    for (const TDbfFieldItem& field : fields_) WriteDescriptor(field);
    Write<std::uint8_t>(kDbfEndOfFields);
}

void TDbfStream::WriteDescriptor(const TDbfFieldItem& field) {
    WritePaddedStr(field.name, kDbfNameSize);
    Write(field.type);
    WriteZeros(kReservedBeforeLength);
    if (field.type == DbfType::Character) {
        WriteChecked<std::uint16_t>(field.length);
    } else {
        WriteChecked<std::uint8_t>(field.length);
        WriteChecked<std::uint8_t>(field.decimals);
    }
    WriteZeros(kReservedAfterDecimals);
}

void TDbfStream::AppendRecord(std::span<const std::string> texts) {
    WriteChars(" ");
    // `texts` must hold at least as many items as there are fields, for only the fields end the
    // loop.
    for (auto text = texts.begin(); const TDbfFieldItem& field : fields_) {
        const auto pad = field.type == DbfType::Numeric ? core::PadLeft : core::PadRight;
        WritePaddedStr(pad(*text++, field.length, ' '), field.length);
    }
}

}  // namespace desk
