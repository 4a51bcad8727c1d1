/*
 * Finds directory entries by exact name or by mask, in the manner of DOS. `FindFirstEx` answers an
 * exact name at once; for a mask it reads the whole directory into the search record and lets
 * `FindNextEx` look for the first match. Each later call goes on from the position kept in that
 * record.
 */
#include "core/files/search.h"

#include "core/files/masks.h"
#include "core/files/paths.h"
#include "core/text/letter_case.h"

namespace core {
namespace {

constexpr FileAttrs kOnlyWhenAdmitted{FileAttr::Hidden, FileAttr::System, FileAttr::VolumeId, FileAttr::Directory};
constexpr std::size_t kShortNameLength = 12;

// Only the four bits above can keep an entry out; a read-only or archive bit is masked off and
// never matters.
bool IsAdmitted(FileAttrs attr, FileAttrs admitted) { return admitted.Has(attr & kOnlyWhenAdmitted); }

// DOS knows no sets, lets ".*" match a missing extension and a final "." nothing else.
bool MatchesDosMask(std::string_view mask, std::string_view name) {
    if (mask == "*.*" || mask == "*") return true;
    // Only the name is raised here. The mask must come in upper case, as `FindFirstEx` stores it.
    const std::string upper = UpStrCopy(name);
    const auto matches = [&upper](std::string_view part) { return MatchWildcardPattern(part, upper, true); };

    // "README." finds "readme" but not "readme.txt".
    if (mask.ends_with('.')) return SplitPath(name).ext.empty() && matches(mask.substr(0, mask.size() - 1));
    // "MAKEFILE.*" finds "makefile" by the second test, which drops the last two characters of the
    // mask.
    return matches(mask) || (mask.ends_with(".*") && matches(mask.substr(0, mask.size() - 2)));
}

void Fill(LongSearchRec& search, const DirEntry& entry) {
    search.longName = entry.name;
    search.name = entry.shortName.empty() ? entry.name.substr(0, kShortNameLength) : entry.shortName;
    search.attr = entry.attr;
    search.kind = entry.kind;
    search.time = entry.DosTime();
    search.size = entry.size;
}

}  // namespace

host::Status FindFirstEx(std::string_view path, FileAttrs admitted, LongSearchRec& search) {
    // Clears the listing too, so after an exact hit `FindNextEx` answers `NoMoreFiles`. `path`
    // must not point into `search`, whose strings are lost here.
    search = {};
    const PathParts parts = SplitPath(path);
    const std::string name = parts.name + parts.ext;

    if (!HasWildcards(name)) {
        const auto info = GetFileInfo(path, Links::Keep);
        if (!info) return info.Error();
        if (!IsAdmitted(info->attr, admitted)) return DosError::FileNotFound;
        // As the directory spells it, which on an image may differ in case, and holds an 8.3 name too.
        const std::string shortName = GetFileName(GetShortName(path));
        const std::string longName = GetFileName(GetLongName(path));
        // A short name equal to the long one is passed as empty, and `Fill` then cuts the long
        // name to 12 characters.
        Fill(search, {longName, shortName == longName ? std::string_view() : shortName, info->size,
                      info->modified.seconds, info->attr, info->kind});
        return {};
    }

    auto listing = ListDirectory(parts.dir.empty() ? "." : parts.dir);
    if (!listing) return listing.Error();
    search.listing_ = *std::move(listing);
    search.mask_ = UpStrCopy(name);
    search.admitted_ = admitted;
    return FindNextEx(search);
}

host::Status FindNextEx(LongSearchRec& search) {
    while (search.next_ < search.listing_.size()) {
        // The position moves on before the tests, so no entry is looked at twice.
        const DirEntry entry = search.listing_[search.next_++];
        if (IsAdmitted(entry.attr, search.admitted_) && MatchesDosMask(search.mask_, entry.name)) {
            Fill(search, entry);
            return {};
        }
    }
    return DosError::NoMoreFiles;
}

}  // namespace core
