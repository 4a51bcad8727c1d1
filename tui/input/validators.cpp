#include "tui/input/validators.h"

#include <algorithm>

#include "core/streams/stream.h"
#include "core/text/numbers.h"
#include "resources/tui/controls.h"
#include "tui/program/message_box.h"

using namespace core;

namespace tui {

TValidator::TValidator(TStream& stream) : options(stream.Read<host::Flags<ValidatorOption>>()) {}

void TValidator::Store(TStream& stream) const { stream.Write(options); }

bool TValidator::Valid(std::string_view text) {
    if (IsValid(text)) return true;
    Error();
    return false;
}

// Character n is bit n % 8 of byte n / 8.
CharSet::CharSet(TStream& stream) {
    for (std::size_t first = 0; first < bits_.size(); first += 8) {
        bits_ |= std::bitset<256>(stream.Read<std::uint8_t>()) << first;
    }
}

void CharSet::Store(TStream& stream) const {
    for (std::size_t first = 0; first < bits_.size(); first += 8) {
        stream.Write<std::uint8_t>(static_cast<std::uint8_t>((bits_ >> first & std::bitset<256>(0xFF)).to_ulong()));
    }
}

CharSet CharSet::Printable() {
    CharSet set;
    set.bits_.set() <<= ' ';
    return set;
}

CharSet& CharSet::Set(std::string_view chars, bool member) {
    for (const char c : chars) bits_[static_cast<std::uint8_t>(c)] = member;
    return *this;
}

void TFilterValidator::Store(TStream& stream) const {
    TValidator::Store(stream);
    validChars.Store(stream);
}

bool TFilterValidator::IsValidInput(std::string& text, bool) { return TFilterValidator::IsValid(text); }

bool TFilterValidator::IsValid(std::string_view text) const {
    return std::ranges::all_of(text, [this](char c) { return validChars.Has(c); });
}

void TFilterValidator::Error() { ShowError(Text::InvalidCharacter); }

TRangeValidator::TRangeValidator(std::int32_t lowest, std::int32_t highest)
    : TFilterValidator(CharSet("+0123456789").With(lowest < 0 ? "-" : "")), min(lowest), max(highest) {}

TRangeValidator::TRangeValidator(TStream& stream)
    : TFilterValidator(stream), min(stream.Read<std::int32_t>()), max(stream.Read<std::int32_t>()) {}

void TRangeValidator::Store(TStream& stream) const {
    TFilterValidator::Store(stream);
    stream.Write<std::int32_t>(min);
    stream.Write<std::int32_t>(max);
}

bool TRangeValidator::IsValid(std::string_view text) const {
    const auto number = ParseInt(text);
    return TFilterValidator::IsValid(text) && number && *number >= min && *number <= max;
}

void TRangeValidator::Error() { ShowError(Text::NumberOutOfRange, min, max); }

}  // namespace tui
