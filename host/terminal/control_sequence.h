#pragma once

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "host/terminal/input.h"

// What the sequences that terminals send mean, once they are complete.
namespace host {

// The part after "ESC [" or "ESC O": a marker, parameters with sub-parameters, and a final letter.
class ControlSequence {
public:
    // Nothing for a malformed one.
    static std::optional<ControlSequence> Parse(std::string_view parameters, char final);

    char Marker() const { return marker_; }
    char Final() const { return final_; }
    // 0 where none is given.
    int Parameter(std::size_t index, std::size_t part = 0) const;

private:
    char marker_ = 0;
    char final_ = 0;
    std::vector<std::vector<int>> parameters_;
};

// The key that a sequence reports: in xterm's forms, those of modifyOtherKeys or those of the kitty protocol.
std::optional<KeyStroke> KeyOfCsi(const ControlSequence& sequence);
std::optional<KeyStroke> KeyOfSs3(const ControlSequence& sequence);

// The character that a sequence types, for when it is no key because cp866 lacks it; else 0.
char32_t CharacterOfCsi(const ControlSequence& sequence);

// The key that sends a character, be it a control character; nothing for one that cp866 lacks.
std::optional<KeyStroke> KeyOfCharacter(char32_t character, Modifiers modifiers);

}  // namespace host
