#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace loader {

// A control sequence: ESC [, numbers parted by ";" or ":", and a final character.
struct ControlSequence {
    static constexpr std::size_t kMaxParameters = 16;

    char prefix = 0;  // "?" and its like, or a character between the numbers and the final one.
    std::array<int, kMaxParameters> parameters{};
    std::size_t count = 1;
    char final = 0;

    // A count or a position, for which 0 and nothing both mean 1.
    int Amount(std::size_t index = 0) const { return parameters[index] > 0 ? parameters[index] : 1; }
};

// Splits what a program prints into characters and control functions. It may be fed in pieces of any size.
class OutputParser {
public:
    class Listener {
    public:
        virtual void OnCharacter(char32_t character) = 0;
        virtual void OnControl(char control) = 0;
        virtual void OnEscape(char final) = 0;
        virtual void OnSequence(const ControlSequence& sequence) = 0;

    protected:
        ~Listener() = default;
    };

    void Feed(std::string_view bytes, Listener& listener);
    // Drops a sequence that was never finished.
    void Reset() { *this = {}; }

private:
    enum class State : std::uint8_t { Text, Escape, EscapeTail, Sequence, String };

    void TakeText(unsigned char byte, Listener& listener);
    void TakeEscape(char byte, Listener& listener);
    void TakeSequence(char byte, Listener& listener);

    State state_ = State::Text;
    ControlSequence sequence_;
    char32_t character_ = 0;
    int bytesWanted_ = 0;  // Of a UTF-8 character.
};

}  // namespace loader
