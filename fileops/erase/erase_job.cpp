/*
 * Erases entries one at a time, and directories from the bottom up, reporting to an observer. Run
 * polls, lets EraseEntry choose between a single file and a tree, and notes an entry only when it
 * is wholly gone. A false result may mean a skip or a stop; cancelled_ tells which. That flag and
 * eraseAll_ are never cleared, so both last as long as the job object. The noted entries are what
 * DropDescriptionsOf works from.
 */
#include "fileops/erase/erase_job.h"

#include <map>

#include "core/files/files.h"
#include "core/files/paths.h"
#include "panels/descriptions/descriptions.h"

using namespace core;
using host::DosError;

namespace fileops {
namespace {

bool IsAbsentError(DosError error) { return error == DosError::FileNotFound || error == DosError::PathNotFound; }

bool HoldsAnything(const host::Listing& listing) {
    for (const host::DirEntry entry : listing) {
        if (!entry.IsParent()) return true;
    }
    return false;
}

}  // namespace

void TEraseJob::Run(const panels::TFileRecList& files) {
    for (const panels::FileRecPtr& rec : files) {
        // An entry inside an archive or a list is not a file of this disk.
        if (!rec || rec->IsParent() || HasColonAfterDrive(rec->Directory())) continue;
        if (PollEraseCancel(rec->FullName(), rec->IsSubdirectory())) break;
        if (EraseEntry(*rec)) NoteErased(rec);
        if (cancelled_) break;
    }
}

bool TEraseJob::PollEraseCancel(std::string_view name, bool isDirectory) {
    // Once the job is cancelled the observer is not polled again, so the user need not agree to
    // the same stop twice.
    if (!cancelled_ && observer_.PollEraseCancel(name, isDirectory)) cancelled_ = true;
    return cancelled_;
}

bool TEraseJob::Agrees(EraseAnswer answer) {
    switch (answer) {
        // All is shared by both questions: given for a read-only file, it also silences the one
        // about a directory that is not empty.
        case EraseAnswer::All: eraseAll_ = true; return true;
        case EraseAnswer::Yes: return true;
        case EraseAnswer::No: return false;
        case EraseAnswer::Cancel: cancelled_ = true; return false;
    }
    return false;
}

bool TEraseJob::ConfirmReadOnlyErase(std::string_view name) { return eraseAll_ || Agrees(observer_.AskReadOnly(name)); }

bool TEraseJob::ConfirmDirectoryErase(std::string_view path) {
    // This leaves out the listing too, so an unreadable directory then comes to light only in
    // EraseContents.
    if (eraseAll_) return true;
    const auto listing = ListDirectory(path, host::ListDetail::Names);
    if (!listing) {
        Fail({EraseFailure::Kind::Directory, std::string(path), listing.Error()});
        return false;
    }
    return !HoldsAnything(*listing) || Agrees(observer_.AskNotEmpty(path));
}

void TEraseJob::Fail(const EraseFailure& failure) {
    observer_.Report(failure);
    // A file inside a tree is reported under the kind Directory, with itself as the culprit, so it
    // stops the job; a selected file that will not go lets the next entry have its turn.
    if (failure.kind != EraseFailure::Kind::File) cancelled_ = true;
}

bool TEraseJob::EraseEntry(const panels::TFileRec& rec) {
    const std::string path = rec.FullName();
    // The link itself must be described here: if it were followed, a link to a directory would be
    // taken for a tree and the directory behind it emptied.
    const auto info = GetFileInfo(path, Links::Keep);
    if (!info) {
        Fail({EraseFailure::Kind::File, path, info.Error()});
        return false;
    }
    if (info->kind != FileKind::Directory) {
        // A link is erased itself, whatever it leads to; its own mode says nothing.
        return EraseFile(rec, path, info->kind != FileKind::Link && info->attr.Has(FileAttr::ReadOnly));
    }
    if (info->mountPoint) {
        Fail({EraseFailure::Kind::MountPoint, path});
        return false;
    }
    return ConfirmDirectoryErase(path) && EraseTreeByDos(path);
}

bool TEraseJob::EraseFile(const panels::TFileRec& rec, const std::string& path, bool readOnly) {
    if (readOnly && !ConfirmReadOnlyErase(rec.longName)) return false;
    // Both tries override the read-only attribute, so the question above is all that protects such
    // a file.
    host::Status erased = EraseEx(path, host::EraseMode::EvenReadOnly);
    // An absent file has no holder to let go of it, so it goes straight to the failure report and
    // does not count as erased.
    if (!erased && !IsAbsentError(erased.Error())) {
        // A viewer that holds the file lets go of it, and the second try may succeed.
        observer_.ReleaseFile(path);
        erased = EraseEx(path, host::EraseMode::EvenReadOnly);
    }
    if (!erased) Fail({EraseFailure::Kind::File, path, erased.Error()});
    return static_cast<bool>(erased);
}

bool TEraseJob::EraseTreeByDos(const std::string& path) {
    // No report is needed here: EraseContents has already made it, or the user has stopped the
    // job.
    if (!EraseContents(path)) return false;
    if (const host::Status removed = RmDirEx(path); !removed) {
        Fail({EraseFailure::Kind::Directory, path, removed.Error()});
        return false;
    }
    return true;
}

// Everything inside, from the bottom up. Links are erased, never entered, and another file system is never entered.
bool TEraseJob::EraseContents(const std::string& path) {
    const auto listing = ListDirectory(path, host::ListDetail::Names);
    if (!listing) {
        Fail({EraseFailure::Kind::Directory, path, listing.Error()});
        return false;
    }
    // Read-only files in here go without a question of their own, unlike a selected one.
    for (const host::DirEntry entry : *listing) {
        // Entering the parent would lead the recursion up and out of the tree.
        if (entry.IsParent()) continue;
        const std::string inner = MakePath(path, entry.name);
        if (PollEraseCancel(inner, entry.IsSubdirectory())) return false;
        if (entry.IsSubdirectory()) {
            // A names-only listing does not tell mount points: only directories are looked at more closely.
            if (const auto info = GetFileInfo(inner, Links::Keep); !info || info->mountPoint) {
                Fail({EraseFailure::Kind::MountPoint, inner});
                return false;
            }
            if (!EraseTreeByDos(inner)) return false;
        } else if (const host::Status erased = EraseEx(inner, host::EraseMode::EvenReadOnly); !erased) {
            Fail({EraseFailure::Kind::Directory, path, erased.Error(), inner});
            return false;
        }
    }
    return true;
}

std::vector<std::pair<std::string, DosError>> DropDescriptionsOf(const std::vector<panels::FileRecPtr>& erased) {
    // Changes are grouped so that each description file is handled in one call: five erased
    // entries with lines in two files make two calls.
    std::map<std::string, std::vector<panels::DescriptionChange>> byFile;
    for (const panels::FileRecPtr& rec : erased) {
        if (!rec->description) continue;
        const std::string file = panels::FindDescriptionFile(rec->description.get(), rec->Directory());
        if (file.empty()) continue;
        panels::DescriptionChange change{.name = rec->longName};
        if (rec->IsSubdirectory()) change.newText = std::string();
        byFile[file].push_back(std::move(change));
    }
    std::vector<std::pair<std::string, DosError>> failed;
    for (const auto& [file, changes] : byFile) {
        if (const host::Status status = panels::ApplyDescriptionChanges(file, changes); !status)
            failed.emplace_back(file, status.Error());
    }
    return failed;
}

}  // namespace fileops
