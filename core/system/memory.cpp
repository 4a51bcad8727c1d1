#include "core/system/memory.h"

#include <cstdlib>
#include <memory>
#include <new>

namespace core {
namespace {

constexpr std::size_t kSafetyPoolSize = 1024 * 1024;

struct FreeBlock {
    void operator()(void* block) const { std::free(block); }
};

// From `malloc`, whose failure does not call the handler below.
std::unique_ptr<void, FreeBlock> safetyPool;

void HeapNotify() {
    if (!safetyPool) throw std::bad_alloc();
    safetyPool.reset();
}

}  // namespace

void InitMemory() {
    std::set_new_handler(HeapNotify);
    LowMemory();
}

void DoneMemory() {
    std::set_new_handler(nullptr);
    safetyPool.reset();
}

bool LowMemory() {
    if (!safetyPool) safetyPool.reset(std::malloc(kSafetyPoolSize));
    return !safetyPool;
}

std::optional<std::vector<std::uint8_t>> MemAlloc(std::size_t size) {
    std::optional<std::vector<std::uint8_t>> block;
    const std::new_handler handler = std::set_new_handler(nullptr);
    try {
        block.emplace(size);
    } catch (const std::exception&) {
        block.reset();
    }
    std::set_new_handler(handler);
    return block;
}

}  // namespace core
