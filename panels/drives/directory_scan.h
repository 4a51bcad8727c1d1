#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "host/result.h"
#include "panels/records/file_rec_list.h"

namespace panels {

struct ScannedDirectory {
    TFileRecList files;
    std::int64_t fileCount = 0;  // without the directories
    std::int64_t totalSize = 0;
    std::string descriptionFile;  // its full name, if the directory has one
    bool incomplete = false;      // memory ran out
    host::Status status;          // after a failure the list holds only ".."
};

// A disk directory as a panel shows it: ".." first below the root, every subdirectory, and the files that pass the mask
// list. Hidden entries follow the setting. Where files have real 8.3 names, `longNames` says which one the mask tests.
ScannedDirectory ScanDirectory(std::string_view dir, std::string_view mask, SortMode sortMode,
                               PanelOptions options = {}, bool longNames = true);

// Whether a panel shows such an entry, as far as its attributes decide that.
bool IsShown(const host::DirEntry& entry);
// Gives the directories of disks the sizes that their drives' trees know.
void TakeSizesFromTree(const TFileRecList& files);

// Whether a mask list lets every file pass.
bool MasksEverything(std::string_view mask);

// With "~" around the numbers. `entries` counts directories too.
std::string FormatTotalsText(std::int64_t entries, std::int64_t files, std::int64_t totalSize);

}  // namespace panels
