/*
 * Measures how much of a text's start reads as a number, by trying the notations that the flags
 * allow from the same start and keeping the greatest length. A Match is a small value holding the
 * text, the place reached and whether a piece was missing; its steps return changed copies, so one
 * prefix can be continued in several ways and Or can choose among them. A failed Match has length
 * 0, so a notation that does not fit drops out of the maximum.
 */
#include "editor/highlight/number_scanner.h"

#include <algorithm>

#include "core/text/letter_case.h"
#include "core/text/numbers.h"

namespace editor {
namespace {

// Tries one pattern at the start of a text, piece by piece. After a piece that is not there, nothing matches.
class Match {
public:
    explicit Match(std::string_view text) : text_(text) {}

    // In either case.
    Match Then(char upper) const { return Advanced(at_ < text_.size() && core::UpCase(text_[at_]) == upper ? 1 : 0); }

    Match Digits(int base) const {
        // A character that is no hex digit gets the value base, which fails the test just as a
        // digit too high does: with base 8, '9' gives 9 and 'G' gives 8.
        const auto isDigit = [base](char c) { return core::HexDigitValue(c).value_or(base) < base; };
        const std::string_view rest = text_.substr(at_);
        return Advanced(std::ranges::find_if_not(rest, isDigit) - rest.begin());
    }

    Match Or(const Match& other) const { return failed_ ? other : *this; }
    std::size_t Length() const { return failed_ ? 0 : at_; }

private:
    Match Advanced(std::size_t count) const {
        Match next = *this;
        next.at_ += count;
        next.failed_ |= count == 0;
        return next;
    }

    std::string_view text_;
    std::size_t at_ = 0;
    bool failed_ = false;
};

std::size_t IntegerLength(const Match& start, host::Flags<GeneralFlag> flags) {
    Match number = start.Digits(10);
    // 0X without a hex digit behind it falls back to the decimal number: "0x1F" has length 4,
    // "0xZ" has length 1.
    if (flags.Has(GeneralFlag::HexWith0x)) number = start.Then('0').Then('X').Digits(16).Or(number);
    if (flags.Has(GeneralFlag::HexWithDollar)) number = start.Then('$').Digits(16).Or(number);
    if (!flags.Has(GeneralFlag::IntegerSuffixes)) return number.Length();
    const Match u = number.Then('U');
    const Match l = number.Then('L');
    // The longest form stands first, because Or keeps the first that fits: "10UL" gives 4, "10U"
    // gives 3.
    return u.Then('L').Or(l.Then('U')).Or(u).Or(l).Or(number).Length();
}

std::size_t RealLength(const Match& start, host::Flags<GeneralFlag> flags) {
    if (!flags.Has(GeneralFlag::Reals)) return 0;
    const Match whole = start.Digits(10);
    const Match beforePoint = flags.Has(GeneralFlag::RealsFromPoint) ? whole.Or(start) : whole;
    const Match mantissa = beforePoint.Then('.').Digits(10).Or(whole);
    const Match letter = mantissa.Then('E');
    // An exponent without digits is dropped: "1.5E+3" has length 6, but "1.5E" falls back to the
    // mantissa with 3.
    return letter.Then('+').Or(letter.Then('-')).Or(letter).Digits(10).Or(mantissa).Length();
}

std::size_t LetteredLength(const Match& start, NumberForms forms, char letter, int base) {
    if (forms.Empty()) return 0;
    // Without this test a word such as FFH would pass as a hex number; "0FFH" does pass, with
    // length 4.
    const bool beginsWithDigit = start.Digits(10).Length() > 0;
    const Match afterAmpersand = start.Then('&').Then(letter);
    const Match opened = start.Then(letter).Then('\'').Digits(base);
    const auto length = [forms](NumberForm form, const Match& match) { return forms.Has(form) ? match.Length() : 0; };
    return std::max({beginsWithDigit ? length(NumberForm::Suffix, start.Digits(base).Then(letter)) : 0,
                     length(NumberForm::Ampersand, afterAmpersand.Digits(base)),
                     length(NumberForm::AmpersandQuoted, afterAmpersand.Then('\'').Digits(base).Then('\'')),
                     length(NumberForm::Apostrophe, opened), length(NumberForm::Quoted, opened.Then('\''))});
}

}  // namespace

std::size_t NumberLength(std::string_view text, const THighlightRecord& highlight) {
    const Match start(text);
    return std::max(
        {IntegerLength(start, highlight.generalFlags), RealLength(start, highlight.generalFlags),
         LetteredLength(start, highlight.hexNumFlags, 'H', 16), LetteredLength(start, highlight.decNumFlags, 'D', 10),
         LetteredLength(start, highlight.octQNumFlags, 'Q', 8), LetteredLength(start, highlight.octONumFlags, 'O', 8),
         LetteredLength(start, highlight.binNumFlags, 'B', 2)});
}

std::size_t OctalCodeLength(std::string_view text) { return Match(text).Digits(8).Then('C').Length(); }

}  // namespace editor
