#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "host/result.h"
#include "panels/records/file_rec_list.h"

// Description files: in each line a file's name, quoted if it holds blanks, and a text about it. A line that begins
// with a blank continues the one before. A line's name means the file of exactly that name; where there is none, it
// also means one that differs only in case.

namespace panels {

// The usable names of the setting, in the order in which they are tried.
std::vector<std::string> DescriptionFileNames();
// Counted from 1; empty past the end.
std::string GetDescriptionFileName(int number);
bool IsDescriptionFileName(std::string_view name);

// The full name of the preferred file if it exists, else of the first in the setting that does, else of the preferred
// one, if any.
std::string LocateDescriptionFile(std::string_view dir, std::string_view preferred = {});
// The same for a directory that has just been listed, giving the bare name.
std::string ChooseDescriptionFile(const host::Listing& listing, std::string_view preferred = {});
// The file that a description came from, else the directory's; empty when there is none.
std::string FindDescriptionFile(const TDescriptionRef* description, std::string_view dir);

// Reads the whole file: for many records use `AttachDescriptions`. `shortName` is a real 8.3 name, or empty.
std::optional<TDescriptionRef> ReadDescription(std::string_view descFile, std::string_view name,
                                               std::string_view shortName = {});

// Gives each record that has no description its own, reading the description file of each directory once.
void AttachDescriptions(const TFileRecList& list);
// For the records of one directory, whose description file is known.
void AttachDescriptions(const TFileRecList& list, std::string_view descFile);

// What is to become of one file's entry. With neither a new name nor a text, the entry is removed, unless the
// settings say to keep descriptions.
struct DescriptionChange {
    std::string name;
    std::string shortName;  // a real 8.3 name, or empty
    std::optional<std::string> newName;
    std::optional<std::string> newText;  // an empty one removes the entry
};

// Makes all the changes in one pass, and replaces the file only when that went well. A job collects its changes and
// calls this once for each directory. A name that a line cannot hold is `InvalidName`; the other changes are made.
host::Status ApplyDescriptionChanges(std::string_view descFile, const std::vector<DescriptionChange>& changes);

// These tell the user of a failure, and answer false.
bool RewriteDescriptions(std::string_view descFile, const std::vector<DescriptionChange>& changes);
bool RemoveDescription(std::string_view descFile, std::string_view name, std::string_view shortName = {});

// Asks for the record's description and writes it. `descFile` is the directory's file, or empty when it has none yet.
void EditFileDescription(const TFileRec& rec, std::string_view descFile);

}  // namespace panels
