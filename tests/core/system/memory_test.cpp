/*
 * Takes the handler for failed allocations through its life: the first shortage is absorbed, the
 * second throws std::bad_alloc, and after LowMemory it can absorb one again.
 */
#include "core/system/memory.h"

#include <gtest/gtest.h>

#include <new>

namespace core {
namespace {

TEST(Memory, PoolAnswersOneShortageAndComesBack) {
    InitMemory();
    EXPECT_FALSE(MemAlloc(SIZE_MAX));

    const std::new_handler onShortage = std::get_new_handler();
    ASSERT_NE(onShortage, nullptr);
    EXPECT_NO_THROW(onShortage());
    EXPECT_THROW(onShortage(), std::bad_alloc);
    EXPECT_FALSE(LowMemory());
    EXPECT_NO_THROW(onShortage());
    DoneMemory();
}

}  // namespace
}  // namespace core
