#pragma once

#include <array>
#include <concepts>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "core/objects/geometry.h"
#include "core/objects/object.h"
#include "core/streams/bytes.h"

namespace core {

enum class StreamStatus : std::int16_t {
    Ok = 0,
    Failure = -1,     // a bad object marker, rejected contents, or a failed flush, truncation or close
    InitError = -2,   // the file did not open
    ReadError = -3,   // a read failed, or asked for more than there is
    WriteError = -4,  // a write failed, or a value does not fit its field
    GetError = -5,    // an unknown or unexpected type, or a bad trailer
    PutError = -6,    // an object whose type is not registered
    SeekError = -7,
};

// A `host::Flags` set.
template <class T>
concept FlagSet = requires(T flags) {
    T::FromBits(flags.Bits());
};

// A type that fixes its own stored width.
template <class T>
concept NamedScalar = std::is_enum_v<T> || FlagSet<T> || std::same_as<T, bool>;

// A sequence of bytes with a position, and the checked little-endian reader and writer of every stored form.
//
// After the first failure a stream stands still until `Reset`: reads give zeros and writes are dropped. So callers
// read or write a whole record and then test `Ok` once.
class TStream {
public:
    static constexpr std::size_t kMaxStrLength = 255;

    TStream(const TStream&) = delete;
    TStream& operator=(const TStream&) = delete;
    virtual ~TStream() = default;

    bool Ok() const { return status_ == StreamStatus::Ok; }
    StreamStatus Status() const { return status_; }
    // The DOS error code or the type number that goes with the status.
    int ErrorInfo() const { return errorInfo_; }
    void Error(StreamStatus status, int info = 0);
    // Declares that what was just read makes no sense. An earlier failure stays as the cause.
    void Reject();
    void Reset() { Error(StreamStatus::Ok); }

    // Both are -1 after a failure.
    std::int64_t GetPos() const { return Ok() ? position_ : -1; }
    std::int64_t GetSize() const { return Ok() ? size_ : -1; }
    // The bytes between the position and the end; 0 after a failure.
    std::int64_t Remaining() const { return std::max<std::int64_t>(GetSize() - GetPos(), 0); }
    bool Eof() const { return Remaining() == 0; }

    // A negative position means 0. Only a file can be positioned beyond its end.
    void Seek(std::int64_t position);
    // Passes over bytes as a read would, failing if they are not there.
    void Skip(std::int64_t count);
    // Ends the stream at the position.
    void Truncate();
    virtual void Flush() {}

    // Fills the whole buffer, or fails and clears it.
    void Read(std::span<std::uint8_t> buffer);
    // Reads as much as there is, up to the buffer's size, and returns the count. The end is no failure.
    std::size_t ReadSome(std::span<std::uint8_t> buffer);
    void Write(std::span<const std::uint8_t> bytes);
    void WriteZeros(std::size_t count);
    // Copies from the source's position to ours. It stops, and returns false, when either stream fails.
    [[nodiscard]] bool CopyFrom(TStream& source, std::int64_t count);

    // Integers always name their width: `Read<std::uint16_t>()`, `Write<std::int32_t>(count)`.
    template <std::integral T>
    requires(!NamedScalar<T>) T Read() {
        std::array<std::uint8_t, sizeof(T)> bytes;
        Read(bytes);
        return GetLittleEndian<T>(bytes);
    }

    template <std::integral T>
    requires(!NamedScalar<T>) void Write(std::type_identity_t<T> value) {
        std::array<std::uint8_t, sizeof(T)> bytes;
        PutLittleEndian<T>(bytes, 0, value);
        Write(bytes);
    }

    // Writes a count or a length, and fails when it does not fit the field.
    template <std::integral T>
    void WriteChecked(std::integral auto value) {
        if (std::in_range<T>(value)) return Write<T>(static_cast<T>(value));
        RefuseValue();
    }

    // A bool takes one byte; an enumeration or a flag set is as wide as its underlying type.
    template <NamedScalar T>
    T Read() {
        if constexpr (FlagSet<T>) {
            return T::FromBits(Read<typename T::Word>());
        } else if constexpr (std::is_enum_v<T>) {
            return static_cast<T>(Read<std::underlying_type_t<T>>());
        } else {
            return Read<std::uint8_t>() != 0;
        }
    }

    template <NamedScalar T>
    void Write(T value) {
        if constexpr (FlagSet<T>) {
            Write<typename T::Word>(value.Bits());
        } else if constexpr (std::is_enum_v<T>) {
            Write<std::underlying_type_t<T>>(static_cast<std::underlying_type_t<T>>(value));
        } else {
            Write<std::uint8_t>(value);
        }
    }

    // Two and four 32-bit coordinates.
    TPoint ReadPoint();
    TRect ReadRect();
    void WritePoint(TPoint point);
    void WriteRect(const TRect& rect);

    // Exactly `count` bytes. A count beyond the end fails before anything is allocated, and gives nothing.
    std::vector<std::uint8_t> ReadBytes(std::int64_t count);
    std::string ReadChars(std::int64_t count);
    void WriteChars(std::string_view text) { Write(AsBytes(text)); }

    // In each form of string below, a text that is too long fails the stream; it is never cut.

    // A length byte and the characters.
    std::string ReadStr();
    void WriteStr(std::string_view text);
    // A 16-bit length and the characters.
    std::string StrRead();
    void StrWrite(std::string_view text);
    // A length byte and a field of `capacity` characters, the unused ones zero.
    std::string ReadFixedStr(std::size_t capacity);
    void WriteFixedStr(std::string_view text, std::size_t capacity);
    // A field of `width` characters in which a zero byte ends a shorter text.
    std::string ReadPaddedStr(std::size_t width);
    void WritePaddedStr(std::string_view text, std::size_t width);

    // Reads a framed object. Null with the stream still `Ok` is a stored null; an object that is no `T` is a failure.
    template <std::derived_from<TObject> T = TObject>
    std::unique_ptr<T> Get() {
        const auto isWanted = [](const TObject* object) { return dynamic_cast<const T*>(object) != nullptr; };
        return std::unique_ptr<T>(static_cast<T*>(GetObject(isWanted).release()));
    }

    // Writes a framed object, or the frame of a null.
    void Put(const TObject* object);
    void Put(const TObject& object) { Put(&object); }

protected:
    explicit TStream(std::int64_t size = 0) : size_(size) {}

    void SetSize(std::int64_t size) { size_ = size; }

    // These are called only while the stream is `Ok`, and report a failure through `Error`. A read lies within the
    // size.
    virtual void ReadAt(std::int64_t position, std::span<std::uint8_t> buffer) = 0;
    virtual void WriteAt(std::int64_t position, std::span<const std::uint8_t> bytes) = 0;
    virtual void TruncateAt(std::int64_t size) = 0;
    virtual bool SeeksPastEnd() const { return false; }

private:
    std::unique_ptr<TObject> GetObject(bool (*isWanted)(const TObject*));
    bool Expect(std::int64_t count);
    void RefuseValue();

    StreamStatus status_ = StreamStatus::Ok;
    int errorInfo_ = 0;
    std::int64_t size_;
    std::int64_t position_ = 0;
    int nesting_ = 0;
};

}  // namespace core
