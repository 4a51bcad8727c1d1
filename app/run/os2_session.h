#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// Commands that run in a session of their own while the program goes on. Only OS/2 has those.

namespace app {

enum class SessionKind : std::uint16_t { FullScreen = 1, Windowed = 2 };

// A ";" in the command begins a new line, and ";;" stands for ";".
void RunInOs2Session(std::string_view command, bool noPause, SessionKind kind);

// The text of the batch file that such a session runs.
std::string Os2SessionBatch(std::string_view command, bool pause, std::string_view directory, std::string_view path);

}  // namespace app
