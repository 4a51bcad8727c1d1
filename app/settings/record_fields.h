#pragma once

#include <concepts>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

#include "core/streams/stream.h"

namespace app {

// Moves the fields of a stored record between a stream and their variables, so that one function gives a record's
// layout for reading and for writing.
//
// Reading leaves a variable as it is when the record ends before its field. A value that its field cannot hold fails
// the stream, and nothing is taken from there on.
class RecordFields {
public:
    enum class Direction { Read, Write };

    RecordFields(core::TStream& stream, Direction direction) : stream_(stream), direction_(direction) {}

    bool Reading() const { return direction_ == Direction::Read; }
    core::TStream& Stream() const { return stream_; }

    // A bool, an enumeration or a set of flags, as wide as its type.
    template <core::NamedScalar T>
    void Value(T& value) {
        if (!Reading()) return stream_.Write(value);
        if (Holds(sizeof(T))) value = stream_.Read<T>();
    }

    // An enumeration that has no values beyond `last`.
    template <core::NamedScalar Enum>
    void Choice(Enum& value, Enum last) {
        Enum stored = value;
        Value(stored);
        if (stored > last) return stream_.Reject();
        value = stored;
    }

    template <std::integral Stored, std::integral T>
    void Number(T& value) {
        if (!Reading()) return stream_.Write<Stored>(static_cast<Stored>(value));
        if (Holds(sizeof(Stored))) value = static_cast<T>(stream_.Read<Stored>());
    }

    // A length byte and room for `capacity` characters. A longer text is stored as the empty one.
    void Text(std::string& text, std::size_t capacity = core::TStream::kMaxStrLength);
    // A text of one character.
    void Character(char& character);
    // A decimal number as a text; any other text is 0.
    void NumberText(int& value, std::size_t capacity);
    void Bytes(std::span<std::uint8_t> bytes);
    void Unused(std::size_t count);

private:
    bool Holds(std::size_t size);

    core::TStream& stream_;
    Direction direction_;
};

}  // namespace app
