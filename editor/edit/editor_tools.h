#pragma once

#include <functional>
#include <optional>
#include <string_view>

namespace editor {

// What the editor borrows from tools further along the house. A tool that is not wired leaves its command doing
// nothing.
struct TEditorTools {
    // The value of an expression, as the calculator works it out; none when it has none.
    std::function<std::optional<long double>(std::string_view expression)> evaluate;
};

inline TEditorTools& EditorTools() {
    static TEditorTools tools;
    return tools;
}

}  // namespace editor
