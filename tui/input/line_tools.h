#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "core/objects/geometry.h"

namespace tui {

class TView;

// What input lines borrow from further up the house. A key whose tool is not wired does nothing.
struct TLineTools {
    // Lets the user work an expression out, and gives the text to take its place; empty for none.
    std::function<std::string(std::string_view expression)> openCalculator;
    // Makes the ASCII table. Its dialog data is one number, the character's code. Run modally, it ends with `Cmd::Ok`
    // to insert that character, or with `Cmd::Yes` to insert it and be run again.
    std::function<std::unique_ptr<TView>()> newAsciiTable;
    // Quick directory 1 to 9; empty when it is not set.
    std::function<std::string(int slot)> quickDirectory;

    // How the ASCII table was last left.
    std::optional<core::TPoint> asciiTableOrigin;
    int lastCharacter = 0;
};

inline TLineTools& LineTools() {
    static TLineTools tools;
    return tools;
}

}  // namespace tui
