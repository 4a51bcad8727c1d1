/*
 * Implements the fields that need more than one plain read or write. When reading, Holds first
 * checks that the record still has room for the whole field; if not, the variable keeps its value.
 */
#include "app/settings/record_fields.h"

#include <algorithm>
#include <utility>

#include "core/text/numbers.h"

namespace app {

void RecordFields::Text(std::string& text, std::size_t capacity) {
    if (!Reading()) return stream_.WriteFixedStr(text.size() <= capacity ? text : "", capacity);
    if (!Holds(capacity + 1)) return;
    // The text is read aside, so that a failed read leaves the variable untouched.
    std::string stored = stream_.ReadFixedStr(capacity);
    if (stream_.Ok()) text = std::move(stored);
}

void RecordFields::Character(char& character) {
    std::string text(1, character);
    Text(text, 1);
    // An empty stored text counts as a blank.
    character = text.empty() ? ' ' : text.front();
}

void RecordFields::NumberText(int& value, std::size_t capacity) {
    // The text starts as the present value, so a record that ends early gives the same number
    // back. A negative number becomes 0.
    std::string text = core::IntToStr(value);
    Text(text, capacity);
    value = std::max(core::StrToInt(text), 0);
}

void RecordFields::Bytes(std::span<std::uint8_t> bytes) {
    if (!Reading()) return stream_.Write(bytes);
    if (Holds(bytes.size())) stream_.Read(bytes);
}

void RecordFields::Unused(std::size_t count) {
    if (!Reading()) return stream_.WriteZeros(count);
    if (Holds(count)) stream_.Skip(static_cast<std::int64_t>(count));
}

// The rest of a field that is cut off must not pass for a narrower field after it.
bool RecordFields::Holds(std::size_t size) {
    if (std::cmp_greater_equal(stream_.Remaining(), size)) return true;
    stream_.Skip(stream_.Remaining());
    return false;
}

}  // namespace app
