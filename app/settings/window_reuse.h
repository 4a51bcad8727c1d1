#pragma once

#include <cstdint>

namespace app {

// What happens when a file is opened that a viewer or an editor shows already. Other values open another window.
enum class WindowReuse : std::uint8_t { Never, Ask, Always };

}  // namespace app
