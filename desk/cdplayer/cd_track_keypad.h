#pragma once

#include <optional>
#include <string>

// The keypad on which the CD player's user types the number of a track.

namespace desk {

// The entry of a number from 1 to a count, digit by digit, as the keypad takes it.
class TrackEntryDigits {
public:
    explicit TrackEntryDigits(int count);

    // A digit 0 to 9; the number when it is complete and on the disc.
    std::optional<int> Digit(int digit);
    // The tens of a number of two digits.
    void Tens(int tens);
    void Clear();
    // What has been typed, as the title shows it: two characters, a square for each one still to come.
    std::string Typed() const;

private:
    std::optional<int> Complete();

    int count_;
    int position_ = 1;
    char tens_ = 0;
    char ones_ = 0;
};

// The number chosen, or none when the keypad was cancelled.
std::optional<int> RunTrackKeypad(int count);

}  // namespace desk
