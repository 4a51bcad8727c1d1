/*
 * Fills the lists of the file dialog and turns typed text into full file names. ReadFileEntries
 * takes one pass over a directory, splits what it finds into files and directories, then adds the
 * way up and the drives and sorts both lists. CompleteFileName goes from text to a path, with the
 * help of a directory and a mask. Directory strings are joined to names as they are, so callers
 * must pass them with the drive in front and a separator at the end.
 */
#include "tui/files/file_entry.h"

#include <algorithm>

#include "core/files/drive_settings.h"
#include "core/files/file_utils.h"
#include "core/files/masks.h"
#include "core/files/paths.h"
#include "core/files/search.h"
#include "core/text/letter_case.h"
#include "core/text/strings.h"

using namespace core;

namespace tui {
namespace {

using Kind = FileEntry::Kind;

// A packed time has the date in its upper half: 0x21 is month 1 shifted left by 5, plus day 1,
// with 0 years since 1980.
constexpr PackedTime kFirstOfJanuary1980 = 0x00210000;

// Names that differ only in case are different files, and keep a fixed order.
bool ListedBefore(const FileEntry& left, const FileEntry& right) {
    if (left.kind != right.kind) return left.kind < right.kind;
    const int order = CompareNames(left.name, right.name);
    return order != 0 ? order < 0 : left.name < right.name;
}

FileEntry ParentEntry(const std::string& directory) {
    const auto time = GetFileTime(FExpandEx(directory + ".."));
    return {Kind::Parent, "..", "..", 0, time.ValueOr(kFirstOfJanuary1980)};
}

void AddDrives(std::vector<FileEntry>& entries) {
    for (std::string letter = "A"; letter[0] <= 'Z'; ++letter[0]) {
        if (ValidDrive(letter[0]))
            entries.push_back({Kind::Drive, letter, "[-" + letter + "-]", 0, kFirstOfJanuary1980});
    }
}

// With the directory C:\Work\, "a.txt" gives C:\Work\a.txt, "\a.txt" takes just the drive and
// gives C:\a.txt, and "D:a.txt" is expanded as it stands. An empty name gives the directory
// itself.
std::string FullPath(const std::string& name, const std::string& directory) {
    const bool relative = name.empty() || (!IsSeparator(name[0]) && !HasDrive(name));
    if (relative) return FExpandEx(directory + name);
    return FExpandEx(HasDrive(name) ? name : directory.substr(0, 2) + name);
}

std::string DefaultExtension(std::string_view name, std::string_view mask) {
    std::string ext = SplitPath(mask).ext;
    if (HasWildcards(name)) return ext;
    // The mask *.pas gives .pas, *.pa? gives .pa, and *.* leaves a lone dot, which counts as no
    // extension.
    std::erase_if(ext, [](char c) { return c == '*' || c == '?'; });
    return ext == "." ? "" : ext;
}

}  // namespace

FileListing ReadFileEntries(const std::string& directory, std::string_view mask) {
    FileAttrs admitted = kAnyEntry;
    admitted.Set(FileAttr::Hidden, GetDriveSettings().showHidden);

    FileListing listing;
    LongSearchRec found;
    // The search takes in everything and the mask is tried on files alone, or a mask such as *.pas
    // would hide the directories.
    host::Status status = FindFirstEx(directory + "*.*", admitted, found);
    for (; status; status = FindNextEx(found)) {
        if (!found.attr.Has(FileAttr::Directory)) {
            if (!MatchSingleMask(found.longName, mask)) continue;
            listing.files.push_back({Kind::File, found.longName, found.name, found.size, found.time});
        } else if (!IsDotName(found.longName)) {
            listing.directories.push_back({Kind::Directory, found.longName, found.name, 0, found.time});
        }
    }
    // Running out of files is the normal end of the loop; another error is reported beside
    // whatever was read before it.
    if (status.Error() != DosError::NoMoreFiles) listing.error = status.Error();

    if (directory != GetRootPath(directory)) listing.directories.push_back(ParentEntry(directory));
    AddDrives(listing.directories);
    std::ranges::sort(listing.files, ListedBefore);
    std::ranges::sort(listing.directories, ListedBefore);
    return listing;
}

std::string CompleteFileName(std::string_view typed, const std::string& directory, std::string_view mask) {
    const std::string text = UnquoteName(TrimCopy(typed));
    auto [dir, name, ext] = SplitPath(text);
    if (IsDotName(name + ext)) return GetLongName(MatchCase(FullPath(text, directory)));

    dir = WithSeparator(GetLongName(MatchCase(FullPath(dir, directory))));
    if (text.empty()) return dir + std::string(mask);
    // An existing directory wins over a file name: "src" stands for the directory src, if there is
    // one, before the mask can make it src.pas.
    if (const std::string asDirectory = MatchCase(dir + name + ext); IsDirectory(asDirectory)) {
        return GetLongName(asDirectory);
    }
    if (name.empty()) return dir + std::string(mask);

    // A final dot is how to ask for no extension.
    if (ext == "." && !HasWildcards(name)) return GetLongName(dir + name);
    return GetLongName(dir + name + (ext.empty() ? DefaultExtension(name, mask) : ext));
}

bool ValidFileName(const std::string& path) {
    const auto [dir, name, ext] = SplitPath(path);
    if (name.empty() || !IsDirectory(dir)) return false;
    if (ShortNamesOnly(path) && (dir + name).find_first_of(kBadShortNameChars) != std::string::npos) return false;
    const DosError error = GetFileInfo(path, Links::Keep).Error();
    // Other errors pass, that of a missing file among them, since such a file can still be made.
    return error != DosError::InvalidName && error != DosError::NameTooLong;
}

}  // namespace tui
