#pragma once

#include <string>

#include "tools/resc/source/error.h"

namespace resc {

struct Key {
    // Stands for the character that follows the first `~` of a status item.
    static constexpr int kCharacter = 0xFFFF;

    int code = 0;
    bool ctrl = false;
    bool alt = false;
    bool shift = false;
    std::string name;  // As the user reads it, without the modifiers.

    std::string FullName() const;
    // Equal for two keys that the program cannot tell apart.
    int Identity() const;
};

// Reads "Ctrl+Alt+F1", a single character, or a key code.
Key ParseKey(const Location& where, const std::string& text);

// The same, for places that need a real code.
Key ParseCodedKey(const Location& where, const std::string& text);

}  // namespace resc
