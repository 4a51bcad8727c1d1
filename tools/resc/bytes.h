#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "tools/resc/source/error.h"

namespace resc {

// A piece of an output file. Numbers are little-endian.
class Bytes {
public:
    Bytes& Byte(std::int64_t value) { return Append(value, 1); }
    Bytes& Word(std::int64_t value) { return Append(value, 2); }
    Bytes& Long(std::int64_t value) { return Append(value, 4); }
    Bytes& Raw(std::string_view bytes);
    Bytes& Raw(const Bytes& bytes) { return Raw(bytes.data_); }

    // A length byte and the characters.
    Bytes& Str(const Location& where, std::string_view text);

    // An object in the frame that streams give it.
    Bytes& Object(int type, const Bytes& fields);
    Bytes& NullObject();

    const std::string& Data() const { return data_; }
    std::int64_t Size() const { return std::ssize(data_); }

private:
    Bytes& Append(std::int64_t value, int count);

    std::string data_;
};

}  // namespace resc
