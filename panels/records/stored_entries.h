#pragma once

#include <string>
#include <vector>

#include "core/objects/string_collections.h"
#include "panels/records/file_rec_list.h"

// The stored form of a list's entries: the sorted collection of their directories, and later the count less one and
// each record with the index of its directory.

namespace panels {

class EntryWriter {
public:
    // Entries that do not fit the form are left out. `extraDirectory` is stored even though no entry lies in it.
    explicit EntryWriter(const TFileRecList& list, std::string_view extraDirectory = {});

    void StoreDirs(core::TStream& stream) const { stream.Put(dirs_); }
    // -1 for a directory that is not stored.
    int IndexOf(std::string_view directory) const;
    void StoreEntries(core::TStream& stream) const;

private:
    core::TStringCollection dirs_;
    std::vector<const TFileRec*> entries_;
};

class EntryReader {
public:
    // Reads the directories; their absence fails the stream.
    explicit EntryReader(core::TStream& stream);

    // Null for a bad index.
    SharedPath Directory(int index) const;
    void LoadEntries(core::TStream& stream, TFileRecList& list) const;

private:
    std::vector<SharedPath> dirs_;
};

}  // namespace panels
