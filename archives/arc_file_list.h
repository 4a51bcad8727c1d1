#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "core/objects/collection.h"

namespace archives {

// A record of a stored list of archived files: two texts, the second the entry's name, and 15 bytes kept as they are.
struct ArcFileRecord {
    ArcFileRecord() = default;
    explicit ArcFileRecord(core::TStream& stream);
    void Store(core::TStream& stream) const;

    std::string text;
    std::string name;
    std::array<std::uint8_t, 15> data{};
};

// Larger names first, whatever their case.
struct LargerNameFirst {
    bool operator()(const ArcFileRecord& left, const ArcFileRecord& right) const;
};

// Such a list, as desktops of earlier versions may hold one; the program itself makes none.
class TArcFileList : public core::TSortedCollection<ArcFileRecord, LargerNameFirst> {
public:
    using TSortedCollection::TSortedCollection;
};

}  // namespace archives
