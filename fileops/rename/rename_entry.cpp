/*
 * Renames an entry on disk, then in its record, then in its directory's description file; a failed
 * disk rename leaves the other two untouched. Names are used as given, so callers tidy them first.
 */
#include "fileops/rename/rename_entry.h"

#include "core/files/files.h"
#include "core/files/paths.h"
#include "core/text/strings.h"
#include "panels/descriptions/descriptions.h"

using namespace core;

namespace fileops {

std::string TidyNewName(std::string_view typed) {
    std::string name = TrimCopy(typed);
    // At most one dot goes: "notes.." becomes "notes.".
    if (name.ends_with('.') && !IsDotName(name)) name.pop_back();
    return name;
}

RenameOutcome RenameEntry(panels::TFileRec& rec, std::string_view newName) {
    const std::string dir(rec.Directory());
    // Copied because SetName changes the record, while the description step still looks up the old
    // name.
    const std::string oldName = rec.longName;
    RenameOutcome outcome{.renamed = RenameEx(MakePath(dir, oldName), MakePath(dir, newName))};
    if (!outcome.renamed) return outcome;
    rec.SetName(newName);

    // A description file is itself renamed plainly.
    if (panels::IsDescriptionFileName(oldName) || panels::IsDescriptionFileName(newName)) return outcome;
    const std::string descFile = panels::FindDescriptionFile(rec.description.get(), dir);
    if (descFile.empty() || !GetFileInfo(descFile)) return outcome;
    // A failure here does not undo the rename: disk and record keep the new name, and the caller
    // gets this error separately.
    outcome.descriptions =
        panels::ApplyDescriptionChanges(descFile, {{.name = oldName, .newName = std::string(newName)}});
    return outcome;
}

}  // namespace fileops
