#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "host/files/file_info.h"

namespace host {

// One entry of a directory. A link has its own size and time, but its target's `Directory` and `executable` bits.
struct DirEntry {
    std::string_view name;
    std::string_view shortName;  // the real 8.3 name; empty on a host drive
    std::int64_t size = 0;
    std::int64_t modified = 0;  // whole seconds of a `FileTime`
    FileAttrs attr;
    FileKind kind = FileKind::Regular;
    bool executable = false;
    bool mountPoint = false;

    bool IsParent() const { return name == ".."; }
    // Whether a walk may descend here: not through a link, and not upwards.
    bool IsSubdirectory() const { return kind == FileKind::Directory && !IsParent(); }
    std::uint32_t DosTime() const { return ToDosTime({modified}); }
};

// The entries of a directory, at 32 bytes and a name each. The names that it hands out point into it.
class Listing {
public:
    class Iterator {
    public:
        Iterator(const Listing& listing, std::size_t index) : listing_(&listing), index_(index) {}

        DirEntry operator*() const { return (*listing_)[index_]; }
        Iterator& operator++() {
            ++index_;
            return *this;
        }
        bool operator==(const Iterator&) const = default;

    private:
        const Listing* listing_;
        std::size_t index_;
    };

    void Reserve(std::size_t entries, std::size_t nameBytes);
    void Add(const DirEntry& entry);

    std::size_t size() const { return records_.size(); }
    DirEntry operator[](std::size_t index) const;
    Iterator begin() const { return {*this, 0}; }
    Iterator end() const { return {*this, size()}; }

private:
    struct Record {
        std::int64_t size;
        std::int64_t modified;
        std::size_t nameOffset;
        std::uint16_t nameLength;
        std::uint8_t shortNameLength;
        FileAttrs attr;
        FileKind kind;
        bool executable;
        bool mountPoint;
    };

    std::vector<Record> records_;
    std::vector<char> names_;
};

}  // namespace host
