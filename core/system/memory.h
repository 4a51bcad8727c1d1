#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

// Surviving a shortage of memory. A safety pool is given up when an allocation would fail, which leaves room to stop
// what was being built and to tell the user. Only a failure after that throws.

namespace core {

void InitMemory();
void DoneMemory();

// True while the pool is spent and cannot be had again. Loops that build something large stop on it.
bool LowMemory();

// A zeroed block, or none when there is no memory for it. The pool is never touched.
std::optional<std::vector<std::uint8_t>> MemAlloc(std::size_t size);

}  // namespace core
