/*
 * Writes a list's entries with each directory stored once and referred to by index, and reads them
 * back the same way. The directories have to come before the entries in the stream, because
 * EntryReader takes them in its constructor and LoadEntries needs them to turn indexes into shared
 * paths.
 */
#include "panels/records/stored_entries.h"

#include <set>

#include "core/files/files.h"
#include "core/files/paths.h"

namespace panels {
namespace {

using namespace core;

// The form cannot tell a directory from a link to one, and no walk may descend through a link.
void RestoreKind(TFileRec& rec) {
    if (!rec.IsDirectory() || !HasDrive(rec.Directory())) return;
    if (const auto info = GetFileInfo(rec.FullName(), Links::Keep)) rec.kind = info->kind;
}

}  // namespace

EntryWriter::EntryWriter(const TFileRecList& list, std::string_view extraDirectory) {
    std::set<std::string_view> dirs;
    if (!extraDirectory.empty() && extraDirectory.size() <= TStream::kMaxStrLength) dirs.insert(extraDirectory);
    for (const FileRecPtr& rec : list) {
        if (!FitsStoredForm(*rec)) continue;
        // Borrowed, so the list's records must outlive the writer.
        entries_.push_back(rec.get());
        dirs.insert(rec->Directory());
    }
    // The set hands over the directories sorted and without duplicates, so each has a single
    // index.
    dirs_.Items() = {dirs.begin(), dirs.end()};
}

int EntryWriter::IndexOf(std::string_view directory) const {
    const auto [found, index] = dirs_.Search(directory);
    return found ? index : -1;
}

void EntryWriter::StoreEntries(TStream& stream) const {
    // An empty list is written as -1, which makes the loop in LoadEntries run zero times.
    stream.WriteChecked<std::int32_t>(std::ssize(entries_) - 1);
    for (const TFileRec* rec : entries_) {
        StoreFileRec(stream, *rec, false);
        stream.Write<std::int32_t>(IndexOf(rec->Directory()));
    }
}

EntryReader::EntryReader(TStream& stream) {
    const auto dirs = stream.Get<TStringCollection>();
    if (!dirs) {
        stream.Reject();
        return;
    }
    for (const std::string& dir : *dirs) dirs_.push_back(SharePath(dir));
}

SharedPath EntryReader::Directory(int index) const {
    return index >= 0 && index < std::ssize(dirs_) ? dirs_[static_cast<std::size_t>(index)] : nullptr;
}

void EntryReader::LoadEntries(TStream& stream, TFileRecList& list) const {
    for (int last = stream.Read<std::int32_t>(); last >= 0; --last) {
        FileRecPtr rec = LoadFileRec(stream);
        if (rec && !rec->owner) rec->owner = Directory(stream.Read<std::int32_t>());
        // Records appended before the failure stay in the list.
        if (!stream.Ok() || !rec->owner) return stream.Reject();
        RestoreKind(*rec);
        list.Append(std::move(rec));
    }
}

}  // namespace panels
