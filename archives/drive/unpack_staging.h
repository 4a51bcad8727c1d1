#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "host/process/job.h"

// An archiver never unpacks into the user's directory itself. It unpacks into a hidden directory of its own inside
// the target, and when it has succeeded, the program moves what it wrote into place as a move does, with the same
// question about a target that exists. When it fails, or the program never comes back, the target holds nothing of
// it. Links that would lead outside the target never arrive.

namespace archives {

// The hidden directory inside `target` into which the job's archivers unpack, made by the job's first step, for the
// entries of the archive that it names by their stored bytes. The directories of one job are placed after the
// restart. A job that has no steps yet starts the record anew.
std::optional<std::string> StageUnpack(host::Job& job, std::string_view target, std::string_view archive,
                                       bool withPaths, std::vector<std::string> storedNames);

// After the placement of the job just staged, the entries that a move takes out of the archive are erased from it:
// only when every one of them reached its target.
void EraseAfterPlacing(std::string_view archive, std::vector<std::string> storedNames);

// Whether a link, whose contents are given in the host's bytes, stays inside the tree: relative, and climbing with
// ".." no higher than the depth of the directory that holds it, and never after a name.
bool LinkStaysInside(std::string_view contents, int depth);

// Erases the links below `staging` that would lead outside it, and gives their paths.
std::vector<std::string> DropEscapingLinks(std::string_view staging);

// At a first start: what the unpacks of an instance that is no more left behind, when it ended before it could put
// their entries in place.
void RemoveAbandonedUnpacks();

// Erases a tree, links and all, without following a link.
void RemoveStagedTree(std::string_view path);

// Back from the job: places what the archivers wrote, or removes it when the job failed. `list` is the file that
// `StageUnpack` left as the pending action.
void PlaceUnpacked(std::string_view list);

}  // namespace archives
