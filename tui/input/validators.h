#pragma once

#include <bitset>
#include <cstdint>
#include <string>
#include <string_view>

#include "core/objects/object.h"
#include "host/flags.h"

namespace tui {

enum class ValidatorOption : std::uint16_t {
    Transfer = 0x04,  // the line's dialog data is a number, not its text
};

// Judges the text of an input line. This one accepts everything.
class TValidator : public core::TObject {
public:
    TValidator() = default;
    explicit TValidator(core::TStream& stream);

    void Store(core::TStream& stream) const override;

    // Whether an unfinished text may stand. It may be changed, and unless `suppressFill` also completed.
    virtual bool IsValidInput(std::string& /*text*/, bool /*suppressFill*/) { return true; }
    // Whether a finished text is right.
    virtual bool IsValid(std::string_view) const { return true; }
    // Tells the user what is expected.
    virtual void Error() {}
    virtual bool TransfersNumber() const { return false; }

    // `IsValid`, with the error shown.
    bool Valid(std::string_view text);

    int status = 0;  // anything else says that the validator itself is unusable
    host::Flags<ValidatorOption> options;
};

// A set of characters: `CharSet::Printable().Without("*?")`.
class CharSet {
public:
    CharSet() = default;
    explicit CharSet(std::string_view chars) { Set(chars, true); }
    explicit CharSet(core::TStream& stream);

    // The blank and all above it.
    static CharSet Printable();

    void Store(core::TStream& stream) const;

    bool Has(char c) const { return bits_[static_cast<std::uint8_t>(c)]; }
    CharSet With(std::string_view chars) const { return CharSet(*this).Set(chars, true); }
    CharSet Without(std::string_view chars) const { return CharSet(*this).Set(chars, false); }

private:
    CharSet& Set(std::string_view chars, bool member);

    std::bitset<256> bits_;
};

// Accepts the characters of a set.
class TFilterValidator : public TValidator {
public:
    explicit TFilterValidator(const CharSet& allowed) : validChars(allowed) {}
    explicit TFilterValidator(core::TStream& stream) : TValidator(stream), validChars(stream) {}

    void Store(core::TStream& stream) const override;

    bool IsValidInput(std::string& text, bool suppressFill) override;
    bool IsValid(std::string_view text) const override;
    void Error() override;

    CharSet validChars;
};

// Accepts a decimal number between two limits.
class TRangeValidator : public TFilterValidator {
public:
    TRangeValidator(std::int32_t lowest, std::int32_t highest);
    explicit TRangeValidator(core::TStream& stream);

    void Store(core::TStream& stream) const override;

    bool IsValid(std::string_view text) const override;
    void Error() override;
    bool TransfersNumber() const override { return options.Has(ValidatorOption::Transfer); }

    std::int32_t min;
    std::int32_t max;
};

}  // namespace tui
