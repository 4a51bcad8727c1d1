/*
 * Builds the bytes of an output file by appending to one string; the calls return the object
 * itself, so that fields can be chained in their stored order.
 */
#include "tools/resc/bytes.h"

namespace resc {
namespace {

constexpr int kObjectMarker = 0x7C1B;
constexpr int kObjectTrailer = 0x005D;
constexpr std::size_t kMaxStrLength = 255;

}  // namespace

Bytes& Bytes::Append(std::int64_t value, int count) {
    // Lowest byte first: 0x7C1B as a Word gives 1B 7C. Higher bits are dropped.
    for (int i = 0; i < count; ++i) data_ += static_cast<char>(value >> (8 * i));
    return *this;
}

Bytes& Bytes::Raw(std::string_view bytes) {
    data_ += bytes;
    return *this;
}

Bytes& Bytes::Str(const Location& where, std::string_view text) {
    if (text.size() > kMaxStrLength)
        Fail(where, "a text has at most 255 characters, not " + std::to_string(text.size()));
    return Byte(std::ssize(text)).Raw(text);
}

Bytes& Bytes::Object(int type, const Bytes& fields) {
    return Word(kObjectMarker).Word(type).Raw(fields).Word(kObjectTrailer);
}

Bytes& Bytes::NullObject() { return Word(kObjectMarker).Word(0); }

}  // namespace resc
