/*
 * Sorts a list of records, saves and reloads the part worth keeping, and brings it up to date with
 * the disk. A stored list holds only selected records and the current one, with the current index
 * renumbered to fit. Ordering is left to a `RecordOrder` made from the list's mode and options at
 * each call, so changing either moves nothing until the next `Sort`.
 */
#include "panels/records/file_rec_list.h"

#include <algorithm>
#include <unordered_map>

#include "core/files/files.h"
#include "core/files/paths.h"
#include "core/streams/stream.h"
#include "panels/records/busy_glyph.h"
#include "panels/records/pseudo_path.h"
#include "panels/records/record_order.h"

namespace panels {
namespace {

using namespace core;

constexpr int kStoredDelta = 16;

// In the order of `app::SortItem`.
constexpr std::array kSortModes{SortMode::Name,          SortMode::LongName, SortMode::Extension,
                                SortMode::LongExtension, SortMode::Size,     SortMode::Date,
                                SortMode::Description,   SortMode::Group,    SortMode::Unsorted};

}  // namespace

SortMode SortModeOf(app::SortItem item) {
    return kSortModes[std::min(static_cast<std::size_t>(item), kSortModes.size() - 1)];
}

app::SortItem SortItemOf(SortMode mode) {
    // The search stops before the last element, so a mode that is not found gives that element's
    // index, as `Unsorted` does.
    return static_cast<app::SortItem>(std::find(kSortModes.begin(), kSortModes.end() - 1, mode) - kSortModes.begin());
}

TFileRecList::TFileRecList(TStream& stream) {
    const int count = stream.Read<std::int32_t>();
    const int limit = stream.Read<std::int32_t>();
    const int delta = stream.Read<std::int32_t>();
    if (count < 0 || count > limit || delta < 0) stream.Reject();
    while (stream.Ok() && Count() < count) Append(LoadFileRec(stream));
    current = stream.Read<std::int32_t>();
    // A failed load has appended a null record, so nothing is kept of a list that breaks off.
    if (!stream.Ok()) items_.clear();
}

void TFileRecList::Store(TStream& stream) const {
    std::vector<const TFileRec*> stored;
    int storedCurrent = 0;
    for (int index = 0; index < Count(); ++index) {
        const TFileRec& rec = *At(index);
        if ((!rec.selected && index != current) || !FitsStoredForm(rec)) continue;
        // With records 2, 5 and 7 stored and 7 current, the stored index is 2. It stays 0 when the
        // current record does not fit.
        if (index == current) storedCurrent = static_cast<int>(stored.size());
        stored.push_back(&rec);
    }

    stream.WriteChecked<std::int32_t>(stored.size());
    // The full count serves as the limit, which the reader requires to be no less than the number
    // stored.
    stream.Write<std::int32_t>(Count());
    stream.Write<std::int32_t>(kStoredDelta);
    for (const TFileRec* rec : stored) StoreFileRec(stream, *rec, storesOwners);
    stream.Write<std::int32_t>(storedCurrent);
}

const FileRecPtr& TFileRecList::At(int index) const {
    static const FileRecPtr none;
    // An index out of range gives a shared null, so the returned reference stays valid and the
    // caller tests the pointer.
    return index >= 0 && index < Count() ? items_[static_cast<std::size_t>(index)] : none;
}

int TFileRecList::IndexOfName(std::string_view name) const {
    const auto found = std::find_if(begin(), end(), [name](const FileRecPtr& rec) { return rec->longName == name; });
    return found == end() ? -1 : static_cast<int>(found - begin());
}

int TFileRecList::Compare(const TFileRec& left, const TFileRec& right) const {
    return RecordOrder(mode, panelOptions).Compare(left, right);
}

void TFileRecList::Sort() { RecordOrder(mode, panelOptions).Sort(items_); }

void RefreshFileRecs(TFileRecList& list) {
    std::unordered_map<std::string, bool> containers;
    const auto containerExists = [&containers](std::string_view path) {
        const auto [place, isNew] = containers.try_emplace(GetContainerPath(path));
        if (isNew) place->second = static_cast<bool>(GetFileInfo(place->first));
        return place->second;
    };

    BusyGlyph busy;
    std::erase_if(list.Items(), [&](const FileRecPtr& rec) {
        busy.Turn();
        // An entry inside a container, as in "C:\a.zip:\dir", stays unchanged while the container
        // exists; others are read again, and dropped when gone.
        return HasColonAfterDrive(rec->Directory()) ? !containerExists(rec->Directory()) : !RefreshFileRec(*rec);
    });
    list.Sort();
}

std::unordered_set<FileKey> KeysOf(const TFileRecList& files) {
    std::unordered_set<FileKey> keys(static_cast<std::size_t>(files.Count()));
    for (const FileRecPtr& rec : files) keys.emplace(*rec);
    return keys;
}

FileKey::FileKey(const TFileRec& rec) : FileKey(rec.Directory(), rec.longName) {}

// Trailing separators are cut so that "C:\dir\" and "C:\dir" make one key. The directory is a
// view, so a key must not outlive the path it was made from.
FileKey::FileKey(std::string_view inDirectory, std::string_view fileName) : directory(inDirectory), name(fileName) {
    while (!directory.empty() && IsSeparator(directory.back())) directory.remove_suffix(1);
}

}  // namespace panels

std::size_t std::hash<panels::FileKey>::operator()(const panels::FileKey& key) const noexcept {
    const std::hash<std::string_view> hashOf;
    return hashOf(key.name) * 31 + hashOf(key.directory);
}
