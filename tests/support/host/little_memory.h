#pragma once

#include <functional>

namespace test {

// Under the address sanitizer a process holds terabytes of reserved address space before a test begins, so a limit a
// little above what it holds leaves the heap without bound, and its allocator ends the process instead of failing.
#if defined(__SANITIZE_ADDRESS__)
inline constexpr bool kAddressSpaceCanRunOut = false;
#elif defined(__has_feature)
inline constexpr bool kAddressSpaceCanRunOut = !__has_feature(address_sanitizer);
#else
inline constexpr bool kAddressSpaceCanRunOut = true;
#endif

// Runs `job` with an address space that ends a little above what the process holds now, and ends the process with
// 0 when the job answers true, else with 1. For a death test, in a fresh process (the "threadsafe" style), whose
// heap holds no room freed before.
[[noreturn]] void RunWithLittleMemoryLeft(const std::function<bool()>& job);

}  // namespace test
