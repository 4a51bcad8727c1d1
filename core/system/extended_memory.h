#pragma once

#include <optional>

#include "host/realmode/registers.h"

// The drivers of expanded (EMS) and extended (XMS) memory. Each is found by its `Detect`, which gives none without it.

namespace core {

struct EmsStatus {
    int totalKb;
    int freePages;
};

std::optional<EmsStatus> EmsDetect();

class TXmsDriver {
public:
    explicit TXmsDriver(host::FarPointer entry) : entry_(entry) {}

    // In KB; 0 when the driver reports an error.
    int QueryFree() const;
    // Whether the driver deals in upper memory blocks.
    bool HasUmb() const;

private:
    host::FarPointer entry_;
};

std::optional<TXmsDriver> XmsDetect();

}  // namespace core
