#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

// The layout of a DBF table: a header, a descriptor for each field, 0Dh, the records, and 1Ah.
//
//     header       0 version, 1 date, 4 record count (32 bits), 8 header length, 10 record length (16 bits each)
//     descriptor   0 name, 11 type, 16 length, 17 decimals; a character field may use both bytes for its length
//     record       the deleted mark, then each field as text

namespace desk {

constexpr std::size_t kDbfHeaderSize = 32;
constexpr std::size_t kDbfDescriptorSize = 32;
constexpr std::size_t kDbfNameSize = 11;
constexpr std::size_t kDbfLongestName = 10;
constexpr std::uint8_t kDbfEndOfFields = 0x0D;
constexpr std::uint8_t kDbfEndOfData = 0x1A;
constexpr char kDbfDeletedMark = '*';

// A table may have other letters too.
enum class DbfType : char {
    None = 0,
    Character = 'C',
    Numeric = 'N',
    Float = 'F',
    Date = 'D',  // year, month and day in eight digits, or blanks
    Logical = 'L',
    Memo = 'M',  // the number of a block in the memo file
    Picture = 'P',
};

struct TDbfFieldItem {
    std::string name;
    DbfType type = DbfType::None;
    int length = 0;
    int decimals = 0;
    int offset = 0;  // in the record
};

}  // namespace desk
