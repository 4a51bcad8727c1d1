/*
 * Walks directories with a stack of pending paths, picks entries by name, limits and contents, and
 * reports each one to the observer as a file record. Search takes one directory at a time off the
 * stack; SearchDirectory pushes its subdirectories, and leaves archives to SearchArchive and texts
 * to Contains. They share one cancelled state that nothing here clears, so a stopped job also
 * ignores later calls of Search. CollectFilesByMask stands apart from the job and adds the entries
 * named by a single path with a mask to a list.
 */
#include "fileops/find/find_job.h"

#include <set>

#include "app/settings/file_groups.h"
#include "core/files/file_utils.h"
#include "core/files/files.h"
#include "core/files/masks.h"
#include "core/files/paths.h"
#include "core/files/search.h"
#include "core/streams/file_stream.h"
#include "core/system/memory.h"
#include "core/text/letter_case.h"
#include "editor/search/stream_search.h"
#include "fileops/find/archive_search.h"
#include "panels/tools/wired.h"

using namespace core;
using app::FindOption;

namespace fileops {
namespace {

// Self-extracting archives and multi-volume sets, besides the archive group's own extensions.
constexpr std::string_view kMoreArchives = "exe;com;@;pk[0-9];mo[0-9];tu[0-9];we[0-9];th[0-9];fr[0-9];sa[0-9];su[0-9]";
constexpr std::size_t kSearchBuffer = 16384;

// The constructor prepares this list once, so a change to the file groups does not reach a job
// that already exists.
std::string ArchiveGroupMasks() {
    return app::BareMasks(app::GetFileGroups().masks[static_cast<std::size_t>(app::FileTypeGroup::Archives)]) + ";" +
           std::string(kMoreArchives);
}

}  // namespace

// query_ has to be declared before maskList_, which is made from its mask: "foo" becomes "foo*.*".
TFindJob::TFindJob(FindQuery query, FindObserver& observer)
    : query_(std::move(query)),
      observer_(observer),
      maskList_(WithMaskSuffix(query_.mask)),
      archiveExtensions_(PrepareMaskList(ArchiveGroupMasks())) {}

// The search ends while there is still memory to show what it found.
bool TFindJob::Poll() {
    // Once cancelled, the observer is not asked again, so the user gets no second question while
    // the calls unwind.
    if (!cancelled_ && observer_.PollFindCancel()) cancelled_ = true;
    if (!cancelled_ && LowMemory()) StopForMemory();
    return cancelled_;
}

void TFindJob::Search(std::string_view startDir) {
    std::string start = WithSeparator(startDir);
    // The mask list counts towards the length, as it does for subdirectories. Only this start
    // directory is given up; the job can go on with another.
    if (start.size() + maskList_.size() > host::kMaxPathLength) {
        pathTooLong_ = true;
        return;
    }
    // Last in, first out: each directory's subdirectories are searched before its siblings.
    std::vector<std::string> pending{WithoutSeparator(start)};
    while (!pending.empty() && !Poll()) {
        // Taken out by value, because SearchDirectory adds to the same vector and a reference into
        // it could dangle.
        const std::string dir = std::move(pending.back());
        pending.pop_back();
        SearchDirectory(dir, pending);
    }
}

bool TFindJob::Contains(const std::string& path) {
    // searched_ counts files here and directories in SearchDirectory. The two never mix, as a
    // query either has a text or has none.
    observer_.ShowSearching(path, ++searched_, true);
    TBufStream stream(path, StreamMode::Read, kSearchBuffer);
    // A file that cannot be opened counts as one without the text.
    if (!stream.Ok()) return false;
    const editor::SearchRequest request{.pattern = query_.text,
                                        .caseSensitive = query_.options.Has(FindOption::CaseSensitive),
                                        .wholeWords = query_.options.Has(FindOption::WholeWords),
                                        .allCodePages = query_.options.Has(FindOption::AllCodePages)};
    const editor::SearchResult result = SearchStream(stream, request, [this](std::int64_t) {
        return cancelled_ ? editor::SearchVerdict::Cancel : observer_.PollTextSearch();
    });
    // A cancel during the text search ends the whole job, not just this file.
    if (result.cancelled) cancelled_ = true;
    return result.position.has_value();
}

void TFindJob::SearchDirectory(const std::string& dir, std::vector<std::string>& pending) {
    if (query_.text.empty()) observer_.ShowSearching(dir, ++searched_, false);
    // Names are enough to choose; only what is chosen is looked at more closely.
    const auto listing = ListDirectory(dir, host::ListDetail::Names);
    if (!listing) return;  // what may not be read is passed over

    const panels::SharedPath owner = panels::SharePath(WithSeparator(dir));
    const bool descend = query_.options.Has(FindOption::Subdirectories);
    // The test for the tool also protects SearchArchive, which uses it without checking. With a
    // text to look for, archives are not opened.
    const bool archives = query_.options.Has(FindOption::InsideArchives) && query_.text.empty() &&
                          panels::Wired<ArchiveSearchTool>() != nullptr;
    std::vector<std::string> below;
    for (const host::DirEntry entry : *listing) {
        if (entry.IsParent()) continue;
        // The subdirectories gathered so far are dropped, which does no harm: the same state ends
        // the loop in Search.
        if (Poll()) return;
        const std::string path = MakePath(dir, entry.name);
        // Comes before the mask test, since a directory is searched whether or not its own name
        // matches.
        if (descend && entry.IsSubdirectory() && (query_.showHidden || !entry.attr.Has(host::FileAttr::Hidden))) {
            // The 1 is for the separator that follows the directory: "C:\a\b" with "*.*" needs 6 +
            // 1 + 3 = 10 characters.
            if (path.size() + 1 + maskList_.size() <= host::kMaxPathLength) {
                below.push_back(path);
            } else {
                pathTooLong_ = true;
            }
        }
        // An archive is searched even if its own name does not match the mask. Without file
        // information its time is taken as 0.
        if (archives && entry.kind == FileKind::Regular && MatchPreparedMaskList(entry.name, archiveExtensions_)) {
            const auto info = GetFileInfo(path, Links::Keep);
            SearchArchive(path, info ? host::ToDosTime(info->modified) : 0);
        }
        if (!query_.showHidden && entry.attr.Has(host::FileAttr::Hidden)) continue;
        // The tests run from cheap to costly: the name, then the file information and limits, and
        // the contents last.
        if (!MatchFilterList(entry.name, maskList_)) continue;
        const auto info = GetFileInfo(path, Links::Keep);
        if (!info) continue;
        const std::uint32_t time = host::ToDosTime(info->modified);
        if (query_.options.Has(FindOption::AdvancedLimits) && !query_.limits.Admits(time, info->size, info->attr))
            continue;
        // With a text, only regular files can be found, so directories drop out here.
        if (!query_.text.empty() && (info->kind != FileKind::Regular || !Contains(path))) continue;
        ++found_;
        auto rec = panels::NewFileRecFromSearch(entry.name, {}, info->size, time, info->attr, owner);
        rec->kind = info->kind;
        observer_.Found(rec);
    }
    // Reversed, so that they come off the stack in the directory's order.
    pending.insert(pending.end(), below.rbegin(), below.rend());
}

void TFindJob::SearchArchive(const std::string& archive, std::uint32_t archiveTime) {
    std::set<std::string> reported;
    // Directories derived from an entry's path have no size or time of their own, so only the
    // attribute limit applies to them.
    const bool directoriesAdmitted = !query_.options.Has(FindOption::AdvancedLimits) ||
                                     query_.limits.attributes.Empty() ||
                                     query_.limits.attributes.Has(host::FileAttr::Directory);
    auto report = [&](std::string_view path, std::int64_t size, std::uint32_t time, host::FileAttrs attr) {
        const bool isDir = attr.Has(host::FileAttr::Directory);
        // The same directory turns up for each entry below it, and perhaps as an entry itself; it
        // is reported once, whatever the case of its letters. Files are not compared.
        if (isDir && !reported.insert(UpStrCopy(path)).second) return;
        const std::size_t slash = path.rfind('\\');
        // For "C:\a.zip" and "\src\x.c" the owner is "C:\a.zip:\src\" and the name "x.c". There is
        // always a backslash to find, because each path is made to begin with one.
        const std::string owner = archive + ":" + std::string(path.substr(0, slash + 1));
        ++found_;
        observer_.Found(
            panels::NewFileRecFromSearch(path.substr(slash + 1), {}, size, time, attr, panels::SharePath(owner)));
    };
    panels::Wired<ArchiveSearchTool>()->ReadEntries(archive, [&](const ArchivedEntry& entry) {
        std::string path(entry.path);
        // Brings paths to one form: "src/sub/" becomes "\src\sub" with the directory attribute
        // set.
        std::replace(path.begin(), path.end(), '/', '\\');
        if (!path.starts_with('\\')) path.insert(0, 1, '\\');
        host::FileAttrs attr = entry.attr;
        if (path.size() > 1 && path.ends_with('\\')) {
            path.pop_back();
            attr.Set(host::FileAttr::Directory);
        }
        const std::string name = GetFileName(path);
        const bool admitted =
            !query_.options.Has(FindOption::AdvancedLimits) || query_.limits.Admits(entry.time, entry.size, attr);
        if (!name.empty() && MatchFilterList(name, maskList_) && admitted) report(path, entry.size, entry.time, attr);
        // The directories on its path, which an archive need not list by themselves.
        for (std::size_t slash = path.rfind('\\'); slash != std::string::npos && slash > 0;
             slash = path.rfind('\\', slash - 1)) {
            const std::string dir = path.substr(0, slash);
            const std::string dirName = GetFileName(dir);
            if (directoriesAdmitted && !dirName.empty() && MatchFilterList(dirName, maskList_))
                report(dir, 0, archiveTime, host::FileAttrs{host::FileAttr::Directory, host::FileAttr::Archive});
        }
        return !Poll();
    });
}

bool CollectFilesByMask(std::string_view pathMask, panels::TFileRecList& files) {
    if (pathMask.empty() || pathMask == "*" || pathMask == "*.*") return false;
    const std::string expanded = ExpandPath(pathMask);
    const std::string dir = GetDirPart(expanded);
    const panels::SharedPath owner = panels::SharePath(dir);
    // These views point into the names held by the records, so they are good only while the list
    // keeps those records.
    std::set<std::string_view> known;
    for (const panels::FileRecPtr& rec : files) {
        if (rec->Directory() == dir) known.insert(rec->longName);
    }

    bool found = false;
    LongSearchRec search;
    for (auto next = FindFirstEx(expanded, kAnyEntry, search); next; next = FindNextEx(search)) {
        if (IsDotName(search.longName)) continue;
        // Set before the test for duplicates, so a mask whose entries are all listed already still
        // counts as having found something.
        found = true;
        // A mask given twice adds its files once; the others of the list are still collected.
        if (known.contains(search.longName)) continue;
        files.Append(panels::NewFileRecFromSearch(search.longName, {}, search.size, search.time, search.attr, owner));
        // The view must be of the record's name, not of search.longName, which the next step
        // overwrites.
        known.insert(files.Items().back()->longName);
    }
    return found;
}

}  // namespace fileops
