/*
 * Turns the block number in a memo field into a stream over just that memo's bytes. `OpenDbfMemo`
 * tries the two kinds of memo file in turn, and the first file that opens decides the format. The
 * locator of that format returns the memo's start and length within the file. `TMemoStream` then
 * takes over the open file and shifts each read by the start.
 */
#include "desk/dbf/dbf_memo.h"

#include <algorithm>
#include <optional>

#include "core/files/files.h"
#include "core/files/paths.h"
#include "core/streams/file_stream.h"
#include "core/text/letter_case.h"
#include "core/text/numbers.h"
#include "core/text/strings.h"
#include "desk/dbf/dbf_format.h"

namespace desk {
namespace {

constexpr std::int64_t kDbtBlockSize = 512;
constexpr std::int64_t kFptBlockSizeAt = 4;
constexpr std::int64_t kFptLengthAt = 4;
constexpr std::int64_t kFptTextAt = 8;

struct Extent {
    std::int64_t start = 0;
    std::int64_t length = 0;
};

std::int64_t ReadBigEndian(core::TStream& stream, std::int64_t position) {
    stream.Seek(position);
    std::int64_t value = 0;
    for (const std::uint8_t byte : stream.ReadBytes(sizeof(std::uint32_t))) value = value << 8 | byte;
    return value;
}

// The file gives its block size, and each memo its length.
std::optional<Extent> LocateInFpt(core::TStream& file, std::int64_t block) {
    // With blocks of 64 bytes, block 8 starts at 512, its length stands at 516 and its text at
    // 520. The caller passes only blocks above 0, so a start of 0 means a block size of 0.
    const std::int64_t start = block * ReadBigEndian(file, kFptBlockSizeAt);
    if (start == 0 || start > file.GetSize()) return std::nullopt;
    const std::int64_t length = ReadBigEndian(file, start + kFptLengthAt);
    // Reading the length has left the file at the first byte of the text, so `Remaining` is the
    // most that the memo can hold.
    if (!file.Ok() || length > file.Remaining()) return std::nullopt;
    return Extent{start + kFptTextAt, length};
}

// Blocks have a fixed size, and a memo ends at a mark.
std::optional<Extent> LocateInDbt(core::TStream& file, std::int64_t block) {
    Extent memo{block * kDbtBlockSize};
    file.Seek(memo.start);
    // The file ending before the mark counts as damage, not as the end of the memo.
    while (file.Read<std::uint8_t>() != kDbfEndOfData) {
        if (!file.Ok()) return std::nullopt;
        ++memo.length;
    }
    return memo;
}

// A table with an extension of its own has its memos under that one with a final "T".
std::string FptExtension(std::string tableExtension) {
    // The size counts the dot: .ABC gives .ABT.
    if (tableExtension.size() != 4 || core::EqualsNoCase(tableExtension, ".DBF")) return ".FPT";
    tableExtension.back() = 'T';
    return tableExtension;
}

}  // namespace

void TMemoStream::ReadAt(std::int64_t position, std::span<std::uint8_t> buffer) {
    base_->Seek(start_ + position);
    base_->Read(buffer);
    if (!base_->Ok()) Error(base_->Status(), base_->ErrorInfo());
}

std::unique_ptr<TMemoStream> OpenDbfMemo(std::string_view tablePath, std::string_view blockText) {
    const std::int64_t block = core::StrToInt(core::DelSpacesCopy(blockText));
    const auto [dir, name, extension] = core::SplitPath(tablePath);

    const std::pair<std::string, decltype(&LocateInFpt)> forms[] = {{FptExtension(extension), LocateInFpt},
                                                                    {".dbt", LocateInDbt}};
    for (const auto& [memoExtension, locate] : forms) {
        auto file =
            std::make_unique<core::TBufStream>(core::MatchCase(dir + name + memoExtension), core::StreamMode::Read);
        if (!file->Ok()) continue;
        const auto memo = block > 0 ? locate(*file, block) : Extent{};
        // A block of 0 or less gives an empty memo, not null. A memo that the first file lacks is
        // not looked for in the second.
        return memo ? std::make_unique<TMemoStream>(std::move(file), memo->start, memo->length) : nullptr;
    }
    return nullptr;
}

}  // namespace desk
