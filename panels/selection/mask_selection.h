#pragma once

#include <string_view>

#include "panels/records/file_rec_list.h"

// How masks select records: the rules behind the panel's select, unselect and invert commands.

namespace panels {

// What a mask list says of a name: the last mask that matches decides, and one that begins with "-" excludes.
// A directory heeds only the masks that end in "\" or "/".
enum class MaskVerdict { None, Included, Excluded };
MaskVerdict JudgeName(std::string_view name, std::string_view mask, bool directory);

// Whether the mask takes the record. A file with a real 8.3 name is taken by either name, unless either is excluded;
// `longNames` says which one a directory is judged by.
bool MaskTakes(const TFileRec& rec, std::string_view mask, bool longNames);

struct MaskSelection {
    std::string_view mask;
    bool select = true;   // or unselect
    bool invert = false;  // what the mask does not take
    bool longNames = true;
    bool spareDescriptionFiles = false;  // leave the description files unselected
};
// Records that the mask does not concern keep their state. ".." ends unselected.
void ApplyMask(TFileRecList& files, const MaskSelection& how);

// Inverts the files' selection, and that of the directories too if asked.
void InvertRecords(TFileRecList& files, bool withDirectories, bool spareDescriptionFiles);

// What an operation is to work on: the selected records in their order, else the current one. With the cursor on
// ".." that is every record. ".." itself never.
TFileRecList CollectRecords(const TFileRecList& files, int current, bool anySelected, bool currentOnly);

}  // namespace panels
