#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "archives/archive_scan.h"
#include "core/objects/object.h"
#include "core/time/dates.h"

namespace core {
class TStream;
}

namespace archives {

// One entry as the listing gives it back.
struct ListingRecord {
    bool isDirectory = false;
    std::string shortName;  // the last part of the key, at most 12 characters: what masks are matched against
    std::uint64_t size = 0;
    std::uint64_t packedSize = 0;
    core::PackedTime dateTime = 0;
    ArcAttrs attr;
    std::string name;  // name and extension in the archive's case; empty for the record of a directory itself
};

// Every entry of one archive, in the archive's order, as packed records of variable length that are written once and
// then read in order, each time for one directory or for all. The records live in memory, and move to a temporary
// file when they grow beyond the memory they may take.
//
// Records: a kind byte (2 directory path, 3 file, 4 directory, 5 end), the record's whole length in 2 bytes, and
// - for a path, a length byte and the directory of the entries that follow, with a final "\";
// - for an entry, the short name as a length byte and 12 characters, the size and the packed size in 8 bytes each,
//   the DOS time in 4, the attributes in 1, the name as a length byte and its characters, and a spare zero byte.
// One end record closes the data.
class TArcListing : public core::TObject {
public:
    static constexpr std::int64_t kDefaultMemoryLimit = 256 << 20;

    explicit TArcListing(std::int64_t memoryLimit = kDefaultMemoryLimit);
    explicit TArcListing(core::TStream& stream);
    ~TArcListing() override;
    void Store(core::TStream& stream) const override;

    // `path` is the entry's whole path inside the archive, beginning with "\", and ending with one for a directory;
    // `key` is the same in capitals. False, with nothing stored, for a path that a record cannot hold, or when the
    // store can take no more.
    bool AddEntry(std::string_view path, std::string_view key, std::uint64_t size, std::uint64_t packedSize,
                  core::PackedTime dateTime, ArcAttrs attr);

    // Reads from the first record again, those of one directory ("\docs\"; "\" is the root) or, for an empty one,
    // all.
    void Rewind(std::string_view dir = {});
    // Makes the next record `Current`. False when there is none.
    bool ReadNext();
    const ListingRecord& Current() const { return current_; }
    // The directory of the record last read, with a final "\".
    const std::string& CurDir() const { return curDir_; }
    // Nothing more to read.
    bool AtEnd() const { return atEnd_; }
    // The store could not write or read its records: no memory or temporary file was left for them, or a stored one
    // was damaged. It then gives no more.
    bool Failed() const { return failed_; }

    std::uint32_t DirCount() const { return dirCount_; }
    std::uint32_t EntryCount() const { return entryCount_; }
    std::uint64_t TotalSize() const { return totalSize_; }
    std::uint64_t TotalPacked() const { return totalPacked_; }
    // Where the records are: 1 in memory, 2 in a temporary file.
    int Stage() const { return stage_; }

private:
    void WriteRecords(std::span<const std::uint8_t> bytes);
    bool MoveToNextStage();

    std::int64_t memoryLimit_;
    int stage_ = 0;
    std::unique_ptr<core::TStream> data_;
    std::int64_t end_ = 0;  // the length of the records, the end record included
    bool failed_ = false;

    std::uint32_t dirCount_ = 0;
    std::uint32_t entryCount_ = 0;
    std::uint32_t recordCount_ = 0;
    std::uint64_t totalSize_ = 0;
    std::uint64_t totalPacked_ = 0;

    std::string lastDir_;  // while writing: the directory of the last path record
    std::string dirFilter_;
    std::string curDir_;
    std::int64_t readPos_ = 0;
    ListingRecord current_;
    bool atEnd_ = true;
};

}  // namespace archives
