#pragma once

#include <cstddef>
#include <functional>
#include <string>

namespace test {

// Runs `writer` in a process of its own, which is killed with SIGKILL as soon as `killNow` says so, if it has not
// ended by then.
void RunAndKill(const std::function<void()>& writer, const std::function<bool()>& killNow);

// Makes `name`, in the host's bytes, in the host directory a file of `size` bytes 'o' with a hard link "<name>.twin",
// which makes the replacement write it in place, and kills a replacement with as many bytes 'n' once it has written
// the byte at `past`, before its last byte. False when the write was never caught midway.
bool KillWriteInPlaceMidway(const std::string& directory, const std::string& name, std::size_t size,
                            std::size_t past = 0);

// Whether the host file begins with `first` and ends with `last`.
bool Holds(const std::string& path, char first, char last);

}  // namespace test
