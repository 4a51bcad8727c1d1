#include "archives/archive_search.h"

#include "archives/archive_reading.h"
#include "archives/entry_names.h"

namespace archives {
namespace {

// An entry's attributes as a file's: what says "encrypted" or "continued" in an archive says nothing of a file.
host::FileAttrs FileAttrsOf(ArcAttrs attr) {
    host::FileAttrs file;
    file.Set(host::FileAttr::ReadOnly, attr.Has(ArcAttr::ReadOnly));
    file.Set(host::FileAttr::Archive, attr.Has(ArcAttr::Archive));
    return file;
}

}  // namespace

void TArchiveSearch::ReadEntries(std::string_view archive,
                                 const std::function<bool(const fileops::ArchivedEntry&)>& visit) {
    ReadArchive(archive, [&](const ArcEntry& entry) {
        const EntryPath path = MakeEntryPath(entry.name, entry.attr.Has(ArcAttr::Directory));
        if (path.NamesRoot()) return true;
        host::FileAttrs attr = FileAttrsOf(entry.attr);
        attr.Set(host::FileAttr::Directory, path.path.ends_with('\\'));
        return visit({.path = path.path,
                      .size = static_cast<std::int64_t>(std::min<std::uint64_t>(entry.size, INT64_MAX)),
                      .time = entry.dateTime,
                      .attr = attr});
    });
}

}  // namespace archives
