#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>

#include "panels/records/file_groups.h"
#include "panels/records/file_rec.h"

namespace panels {

// Makes the records of one scan. It allocates them in small blocks, and works out once what neighbours have in common.
class FileRecFactory {
public:
    FileRecPtr Make(const host::DirEntry& entry, const SharedPath& owner);

private:
    static constexpr std::size_t kBlockSize = 32;
    using Block = std::array<TFileRec, kBlockSize>;

    FileRecPtr Allocate();
    TFileRecTime LocalTime(std::int64_t seconds);

    FileGroupCache groups_;
    std::shared_ptr<Block> block_;
    std::size_t used_ = kBlockSize;
    std::optional<std::int64_t> minuteStart_;
    TFileRecTime minute_;
};

}  // namespace panels
