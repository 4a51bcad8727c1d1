#pragma once

#include <cstdint>
#include <vector>

#include "core/objects/object.h"

namespace tui {

// A list of 16-bit values that can be stored, such as the keys of a macro.
//
// Stored form: the room and the count, 16 bits each, then the values.
class TWordList : public core::TObject {
public:
    TWordList() = default;
    explicit TWordList(core::TStream& stream);

    void Store(core::TStream& stream) const override;

    // False when the stored form could hold no more.
    bool Add(std::uint16_t value);

    const std::vector<std::uint16_t>& Items() const { return items_; }
    int Count() const { return static_cast<int>(items_.size()); }
    int Limit() const { return limit_; }

private:
    static constexpr int kGrowth = 10;

    std::vector<std::uint16_t> items_;
    int limit_ = kGrowth;
};

}  // namespace tui
