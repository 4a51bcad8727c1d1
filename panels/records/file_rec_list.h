#pragma once

#include <cstdint>
#include <functional>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "app/settings/panel_settings.h"
#include "core/objects/object.h"
#include "panels/records/file_rec.h"

namespace panels {

using PanelOptions = host::Flags<app::PanelOption>;

enum class SortMode : std::uint8_t {
    Unsorted = 0,  // a disk's own order; where a list is sorted all the same, by directory
    Name = 1,
    LongName = 2,
    Extension = 3,
    LongExtension = 4,
    Size = 5,
    Date = 6,
    Description = 7,
    Group = 60,
    Lookup = 141,  // by name, for lists that are searched rather than shown
};

SortMode SortModeOf(app::SortItem item);
app::SortItem SortItemOf(SortMode mode);

// The records of a panel, or those that a job is to work on. Fill it with `Append`, then `Sort` it once.
// A copy shares the records with the original.
class TFileRecList : public core::TObject {
public:
    TFileRecList() = default;
    explicit TFileRecList(SortMode sortMode) : mode(sortMode) {}
    explicit TFileRecList(core::TStream& stream);
    // Writes only the selected records and the current one.
    void Store(core::TStream& stream) const override;

    int Count() const { return static_cast<int>(items_.size()); }
    bool Empty() const { return items_.empty(); }
    // Null for an index outside the list.
    const FileRecPtr& At(int index) const;
    // The first record with exactly this name, or -1.
    int IndexOfName(std::string_view name) const;

    void Append(FileRecPtr rec) { items_.push_back(std::move(rec)); }
    std::vector<FileRecPtr>& Items() { return items_; }
    const std::vector<FileRecPtr>& Items() const { return items_; }
    auto begin() const { return items_.begin(); }
    auto end() const { return items_.end(); }

    // Negative, 0 or positive. ".." comes first, and 0 means the very same name in the same directory.
    int Compare(const TFileRec& left, const TFileRec& right) const;
    void Sort();

    SortMode mode = SortMode::Unsorted;
    // The owning panel's, for the groups that come first.
    PanelOptions panelOptions = app::GetPanelSettings().defaults.options;
    int current = 0;  // the panel sets it before `Store`, and takes it after loading
    // Whether `Store` writes each record's directory. Without it, the loaded records have no `owner`.
    bool storesOwners = false;

private:
    std::vector<FileRecPtr> items_;
};

// Brings the records up to date from the disk, drops those whose file or archive is gone, and sorts the rest.
void RefreshFileRecs(TFileRecList& list);

// What tells one file from every other, as the key of an unordered set or map. It points into the record.
struct FileKey {
    explicit FileKey(const TFileRec& rec);
    FileKey(std::string_view directory, std::string_view name);

    bool operator==(const FileKey&) const = default;

    std::string_view directory;  // without a final separator
    std::string_view name;
};

}  // namespace panels

template <>
struct std::hash<panels::FileKey> {
    std::size_t operator()(const panels::FileKey& key) const noexcept;
};

namespace panels {

// The keys of the records, which point into them.
std::unordered_set<FileKey> KeysOf(const TFileRecList& files);

}  // namespace panels
