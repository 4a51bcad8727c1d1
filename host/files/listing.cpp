/*
 * Packs directory entries into fixed-size records plus one shared run of characters, and rebuilds
 * an entry from both on request.
 */
#include "host/files/listing.h"

namespace host {

void Listing::Reserve(std::size_t entries, std::size_t nameBytes) {
    records_.reserve(entries);
    names_.reserve(nameBytes);
}

// The offset is taken before the names are appended. After 2 bytes of names, a 12-byte name gets
// offset 2 and its short name starts at 14.
void Listing::Add(const DirEntry& entry) {
    records_.push_back({entry.size, entry.modified, names_.size(), static_cast<std::uint16_t>(entry.name.size()),
                        static_cast<std::uint8_t>(entry.shortName.size()), entry.attr, entry.kind, entry.executable,
                        entry.mountPoint});
    names_.insert(names_.end(), entry.name.begin(), entry.name.end());
    names_.insert(names_.end(), entry.shortName.begin(), entry.shortName.end());
}

// The index is not checked. The returned names have no terminating zero and dangle once a later
// `Add` reallocates `names_`.
DirEntry Listing::operator[](std::size_t index) const {
    const Record& record = records_[index];
    const char* name = names_.data() + record.nameOffset;
    return {.name = {name, record.nameLength},
            .shortName = {name + record.nameLength, record.shortNameLength},
            .size = record.size,
            .modified = record.modified,
            .attr = record.attr,
            .kind = record.kind,
            .executable = record.executable,
            .mountPoint = record.mountPoint};
}

}  // namespace host
