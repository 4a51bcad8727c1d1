#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "desk/dbf/dbf_format.h"
#include "host/files/file.h"

namespace desk {

// An open DBF table. Whatever its header claims, it reads and writes only the records that the file holds, and of a
// field only what lies inside its record.
class TDbfTable {
public:
    // Null for a file that cannot be read or is no table. It opens for reading.
    static std::unique_ptr<TDbfTable> Open(std::string_view path);

    const std::string& FileName() const { return fileName_; }
    const std::vector<TDbfFieldItem>& Fields() const { return fields_; }

    // In a sound table these two agree, and so do `recordCount` and `RecordsInFile`.
    int RecordLength() const { return recordLength_; }
    int LengthOfFields() const { return lengthOfFields_; }
    std::int64_t RecordsInFile() const { return recordsInFile_; }

    // Valid until the next call; empty for a record that is not there or cannot be read.
    std::string_view GetRecord(std::int64_t record);
    std::string_view FieldText(std::int64_t record, const TDbfFieldItem& field);

    // Opens the file anew for writing. Once that has failed it is not tried again.
    bool MakeWritable();
    // Puts the bytes at an offset of a record, and sees them onto the disk.
    [[nodiscard]] bool Write(std::int64_t record, int offset, std::string_view bytes);

    std::int64_t recordCount = 0;

private:
    enum class WriteState : std::uint8_t { ReadOnly, Refused, Writable };

    TDbfTable(std::string fileName, host::FilePtr file) : fileName_(std::move(fileName)), file_(std::move(file)) {}

    bool ReadHeader();
    std::int64_t PositionOf(std::int64_t record) const { return headerLength_ + record * recordLength_; }

    std::string fileName_;
    host::FilePtr file_;
    WriteState writeState_ = WriteState::ReadOnly;
    int headerLength_ = 0;
    int recordLength_ = 0;
    int lengthOfFields_ = 0;
    std::int64_t recordsInFile_ = 0;
    std::vector<TDbfFieldItem> fields_;
    std::string cache_;  // consecutive records
    std::int64_t cacheFirst_ = 0;
};

}  // namespace desk
