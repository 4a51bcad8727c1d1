#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "core/objects/object.h"
#include "tui/resources/ids.h"

namespace tui {

// The contents of a dialog file: a count, the position of each entry, and the stored objects. Damage is fatal until
// the desktop is there; after that, while the user may have work open, a damaged entry is refused with a message.
class TResourceFile {
public:
    explicit TResourceFile(std::vector<std::uint8_t> bytes);

    int Count() const { return static_cast<int>(index_.size()); }
    // A new object; null when there is no such entry, or it is damaged.
    std::unique_ptr<core::TObject> Get(DialogId id) const;

private:
    std::vector<std::uint8_t> bytes_;
    std::vector<std::int32_t> index_;
};

// The active language's file, which is read on first use.
const TResourceFile& OpenResourceFile();

}  // namespace tui
