#pragma once

#include <cstdint>

#include "loader/screen/output_parser.h"

namespace loader {

// The colours in which a program is printing, brought down to the sixteen of the screen.
class Pen {
public:
    // Obeys a "select graphic rendition" sequence.
    void Select(const ControlSequence& sequence);
    std::uint8_t Attribute() const;

private:
    static constexpr int kPlainText = 7;

    void Apply(int code);

    int foreground_ = kPlainText;
    int background_ = 0;
    bool bold_ = false;
    bool reversed_ = false;
};

}  // namespace loader
