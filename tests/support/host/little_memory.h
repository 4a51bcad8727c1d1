#pragma once

#include <functional>

namespace test {

// Runs `job` with an address space that ends a little above what the process holds now, and ends the process with
// 0 when the job answers true, else with 1. For a death test, in a fresh process (the "threadsafe" style), whose
// heap holds no room freed before.
[[noreturn]] void RunWithLittleMemoryLeft(const std::function<bool()>& job);

}  // namespace test
