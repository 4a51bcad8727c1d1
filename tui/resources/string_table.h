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
    struct Entry {
        std::uint16_t id;
        std::uint16_t offset;  // of the text's length byte
    };

    void FindTexts(const std::vector<Run>& runs);

    std::vector<std::uint8_t> data_;
    // Sorted by number, one for each number that some run gives a text.
    std::vector<Entry> entries_;
};

}  // namespace tui
