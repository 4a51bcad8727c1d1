/*
 * Turns the raw ReadAt, WriteAt and TruncateAt of a derived stream into checked reads and writes
 * of numbers, strings and framed objects. Each public call tests the status and range first, and
 * moves the position only when the raw call succeeded. The first failure therefore holds: later
 * reads give zeros, later writes do nothing, and a record can be tested once at its end. Objects
 * go through the registry, which finds the loader by type number and the number by C++ type.
 */
#include "core/streams/stream.h"

#include <algorithm>

#include "core/objects/registry.h"

namespace core {
namespace {

// A stored object is the marker, its type number, its fields and the trailer. A null ends after the number 0.
constexpr std::uint16_t kObjectMarker = 0x7C1B;
constexpr std::uint16_t kObjectTrailer = 0x005D;
constexpr std::uint16_t kNullType = 0;

// Far deeper than any real desktop, and far too shallow to exhaust the stack.
constexpr int kMaxNesting = 64;

constexpr std::int64_t kCopyBlockSize = 64 * 1024;

}  // namespace

void TStream::Error(StreamStatus status, int info) {
    // This replaces an earlier status, as `Reset` needs; callers that must keep the first cause
    // test `Ok` beforehand.
    status_ = status;
    errorInfo_ = info;
}

void TStream::Reject() {
    if (Ok()) Error(StreamStatus::Failure);
}

void TStream::RefuseValue() {
    if (Ok()) Error(StreamStatus::WriteError);
}

bool TStream::Expect(std::int64_t count) {
    // `Remaining` is 0 after a failure, so without the `Ok` test an old cause would be overwritten
    // here.
    if (Ok() && (count < 0 || count > Remaining())) Error(StreamStatus::ReadError);
    return Ok();
}

void TStream::Seek(std::int64_t position) {
    if (!Ok()) return;
    if (position > size_ && !SeeksPastEnd()) {
        // The info keeps the low 16 bits of the position: 70000 becomes 4464.
        return Error(StreamStatus::SeekError, static_cast<std::uint16_t>(position));
    }
    position_ = std::max<std::int64_t>(position, 0);
}

void TStream::Skip(std::int64_t count) {
    if (Expect(count)) position_ += count;
}

void TStream::Truncate() {
    if (Ok()) TruncateAt(position_);
    // The size changes only once the derived stream has made the cut.
    if (Ok()) size_ = position_;
}

void TStream::Read(std::span<std::uint8_t> buffer) {
    if (buffer.empty()) return;
    if (Expect(std::ssize(buffer))) ReadAt(position_, buffer);
    if (Ok()) {
        position_ += std::ssize(buffer);
    } else {
        // Callers use the values before they test `Ok`, so a failed read must not leave old or
        // partial bytes.
        std::ranges::fill(buffer, 0);
    }
}

std::size_t TStream::ReadSome(std::span<std::uint8_t> buffer) {
    const auto count = static_cast<std::size_t>(std::min<std::int64_t>(std::ssize(buffer), Remaining()));
    Read(buffer.first(count));
    return Ok() ? count : 0;
}

void TStream::Write(std::span<const std::uint8_t> bytes) {
    if (!Ok() || bytes.empty()) return;
    WriteAt(position_, bytes);
    if (!Ok()) return;
    position_ += std::ssize(bytes);
    // Writing inside the stream keeps its size; only a write past the end raises it.
    size_ = std::max(size_, position_);
}

void TStream::WriteZeros(std::size_t count) { Write(std::vector<std::uint8_t>(count)); }

bool TStream::CopyFrom(TStream& source, std::int64_t count) {
    std::vector<std::uint8_t> buffer(std::clamp<std::int64_t>(count, 0, kCopyBlockSize));
    while (count > 0 && Ok() && source.Ok()) {
        const std::size_t got = source.ReadSome(std::span(buffer).first(std::min(count, kCopyBlockSize)));
        // The source ended early. `Expect` makes that its `ReadError`, which also ends the loop;
        // otherwise `count` would stay above 0 forever.
        if (got == 0) source.Expect(count);
        Write(std::span(buffer).first(got));
        count -= static_cast<std::int64_t>(got);
    }
    return Ok() && source.Ok();
}

// Braces evaluate from left to right, so x is read before y; a call in parentheses would not
// promise that.
TPoint TStream::ReadPoint() { return {Read<std::int32_t>(), Read<std::int32_t>()}; }

TRect TStream::ReadRect() {
    const TPoint topLeft = ReadPoint();
    return {topLeft, ReadPoint()};
}

void TStream::WritePoint(TPoint point) {
    Write<std::int32_t>(point.x);
    Write<std::int32_t>(point.y);
}

void TStream::WriteRect(const TRect& rect) {
    WritePoint(rect.a);
    WritePoint(rect.b);
}

std::vector<std::uint8_t> TStream::ReadBytes(std::int64_t count) {
    std::vector<std::uint8_t> bytes(Expect(count) ? count : 0);
    Read(bytes);
    if (!Ok()) bytes.clear();
    return bytes;
}

std::string TStream::ReadChars(std::int64_t count) {
    std::string text(Expect(count) ? count : 0, '\0');
    Read(AsWritableBytes(text));
    if (!Ok()) text.clear();
    return text;
}

std::string TStream::ReadStr() { return ReadChars(Read<std::uint8_t>()); }

void TStream::WriteStr(std::string_view text) {
    // A text of 300 characters fails the stream here, so `WriteChars` then writes nothing.
    WriteChecked<std::uint8_t>(text.size());
    WriteChars(text);
}

std::string TStream::StrRead() { return ReadChars(Read<std::uint16_t>()); }

void TStream::StrWrite(std::string_view text) {
    WriteChecked<std::uint16_t>(text.size());
    WriteChars(text);
}

std::string TStream::ReadFixedStr(std::size_t capacity) {
    const std::size_t length = Read<std::uint8_t>();
    if (length > capacity) Reject();
    // The whole field is read whatever the length, so the next one starts in the right place:
    // "ABC" with a capacity of 8 takes 9 bytes.
    return ReadChars(static_cast<std::int64_t>(capacity)).substr(0, length);
}

void TStream::WriteFixedStr(std::string_view text, std::size_t capacity) {
    if (text.size() > capacity) return RefuseValue();
    WriteStr(text);
    WriteZeros(capacity - text.size());
}

std::string TStream::ReadPaddedStr(std::size_t width) {
    const std::string field = ReadChars(static_cast<std::int64_t>(width));
    // Without a zero byte `find` gives `npos`, and the text fills the whole width.
    return field.substr(0, field.find('\0'));
}

void TStream::WritePaddedStr(std::string_view text, std::size_t width) {
    if (text.size() > width) return RefuseValue();
    WriteChars(text);
    WriteZeros(width - text.size());
}

std::unique_ptr<TObject> TStream::GetObject(bool (*isWanted)(const TObject*)) {
    const auto marker = Read<std::uint16_t>();
    const auto objType = Read<std::uint16_t>();
    if (Ok() && marker != kObjectMarker) Error(StreamStatus::Failure, objType);
    // A null has no trailer, so nothing more may be read for it.
    if (!Ok() || objType == kNullType) return nullptr;

    const StreamRegistration* registration = FindRegistration(objType);
    // The loader may call `Get` on this same stream, so `nesting_` counts the objects now open. A
    // 65th inside 64 others is refused.
    if (!registration || nesting_ == kMaxNesting) {
        Error(StreamStatus::GetError, objType);
        return nullptr;
    }

    ++nesting_;
    std::unique_ptr<TObject> object = registration->load(*this);
    --nesting_;

    // The trailer is read before the type is judged. `isWanted` has confirmed the type by the time
    // `Get` casts the pointer.
    const bool sound = Read<std::uint16_t>() == kObjectTrailer && (!object || isWanted(object.get()));
    // A failure inside the loader also spoils the trailer, but its own status stays as the cause.
    if (Ok() && !sound) Error(StreamStatus::GetError, objType);
    return Ok() ? std::move(object) : nullptr;
}

void TStream::Put(const TObject* object) {
    if (!Ok()) return;
    const StreamRegistration* registration = object ? FindRegistration(typeid(*object)) : nullptr;
    // The type is looked up before anything is written, so an unregistered object leaves no half
    // frame of its own.
    if (object && !registration) return Error(StreamStatus::PutError);

    Write<std::uint16_t>(kObjectMarker);
    // A null is complete after these two numbers, stored as the bytes 1B 7C 00 00.
    Write<std::uint16_t>(object ? registration->objType : kNullType);
    if (!object) return;
    object->Store(*this);
    Write<std::uint16_t>(kObjectTrailer);
}

}  // namespace core
