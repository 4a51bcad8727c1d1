#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/objects/object.h"
#include "tui/resources/ids.h"

namespace tui {

// The contents of a language file: runs of texts with consecutive numbers.
class TStringTable : public core::TObject {
public:
    static constexpr std::uint16_t kObjType = 52;

    explicit TStringTable(core::TStream& stream);

    // Empty when no run covers the number.
    std::string Get(TextId id) const;

private:
    struct Run {
        std::uint16_t first;
        std::uint16_t count;
        std::uint16_t offset;
    };

    std::vector<std::uint8_t> data_;
    std::vector<Run> runs_;
};

}  // namespace tui
