#include "panels/selection/dir_compare.h"

#include <algorithm>
#include <optional>
#include <vector>

#include "core/files/masks.h"
#include "core/text/letter_case.h"
#include "panels/drives/directory_scan.h"

namespace panels {

using namespace core;

// The records of a list in the order of their names, so that each finds its counterparts at once. Where a drive
// ignores case, names are looked up in upper case.
class DirCompare::Lookup {
public:
    Lookup(const TFileRecList& records, bool foldsCase) : records_(records), foldsCase_(foldsCase) {
        // Reserved, so that the names which the entries point into stay where they are.
        if (foldsCase_) folded_.reserve(static_cast<std::size_t>(records.Count()));
        byName_.reserve(static_cast<std::size_t>(records.Count()));
        for (int index = 0; index < records.Count(); ++index) {
            const TFileRec& rec = *records.At(index);
            if (rec.IsParent()) continue;
            const std::string_view name = foldsCase_ ? folded_.emplace_back(UpStrCopy(rec.longName)) : rec.longName;
            byName_.push_back({name, &rec, index});
        }
        std::stable_sort(byName_.begin(), byName_.end(), ByName);
    }

    // The index of the first that counts as equal to the record, or -1.
    int Find(const TFileRec& rec, const CompareSettings& settings, const StopTest& stop) const {
        const std::string folded = foldsCase_ ? UpStrCopy(rec.longName) : std::string();
        const Entry key{foldsCase_ ? std::string_view(folded) : std::string_view(rec.longName)};
        const auto [first, last] = std::equal_range(byName_.begin(), byName_.end(), key, ByName);
        const Entry* found = nullptr;
        for (auto candidate = first; candidate != last; ++candidate) {
            const TFileRec& other = *candidate->rec;
            if (RecordsMatch(rec, other, settings.criteria, stop) && (!found || other.longName == rec.longName)) {
                found = &*candidate;
            }
        }
        return found ? found->index : -1;
    }

private:
    struct Entry {
        std::string_view name;
        const TFileRec* rec = nullptr;
        int index = -1;
    };

    static bool ByName(const Entry& left, const Entry& right) { return left.name < right.name; }

public:
    const TFileRec* At(int index) const { return index >= 0 ? records_.At(index).get() : nullptr; }

private:
    const TFileRecList& records_;
    bool foldsCase_;
    std::vector<std::string> folded_;
    std::vector<Entry> byName_;
};

DirCompare::DirCompare(CompareSettings settings, Observer observer)
    : settings_(std::move(settings)), observer_(std::move(observer)) {
    if (settings_.mask.empty()) settings_.mask = "*.*";
    comparesAll_ = MasksEverything(settings_.mask);
}

// Equality is mutual, so one pass over the first list finds the counterparts of both.
bool DirCompare::CompareLists(const TFileRecList& first, const TFileRecList& second) {
    const auto onFat = [](const TFileRecList& records) {
        return std::any_of(records.begin(), records.end(), [](const FileRecPtr& rec) { return rec->hasShortName; });
    };
    const Lookup others(second, onFat(first) || onFat(second));
    std::vector<bool> matched(static_cast<std::size_t>(second.Count()));
    bool same = true;
    for (const FileRecPtr& rec : first) {
        const std::optional<int> counterpart = Judge(*rec, &others);
        if (counterpart && *counterpart >= 0) matched[static_cast<std::size_t>(*counterpart)] = true;
        same &= !counterpart || *counterpart >= 0;
        if (cancelled_ || (!same && settings_.stopAtFirst)) return false;
    }
    for (int index = 0; index < second.Count(); ++index) {
        const std::optional<int> counterpart = Judge(*second.At(index), nullptr);
        if (counterpart && !matched[static_cast<std::size_t>(index)]) MarkDifferent(*second.At(index));
        same &= !counterpart || matched[static_cast<std::size_t>(index)];
        if (cancelled_ || (!same && settings_.stopAtFirst)) return false;
    }
    return same;
}

// Nothing when the record is not compared; else the index of its equal among the others, or -1. Without others,
// only whether it is compared.
std::optional<int> DirCompare::Judge(TFileRec& rec, const Lookup* others) {
    if (rec.IsParent() || (!comparesAll_ && !MatchFilterList(rec.longName, settings_.mask))) return std::nullopt;
    if (observer_ && observer_(rec)) {
        cancelled_ = true;
        return std::nullopt;
    }
    if (rec.IsDirectory() && !settings_.criteria.Has(CompareCriterion::Directories)) return std::nullopt;
    if (!settings_.stopAtFirst && !settings_.unselectDiffering) rec.selected = false;
    if (!others) return 0;

    const int index = others->Find(rec, settings_, stop_);
    const TFileRec* counterpart = others->At(index);
    const bool same =
        counterpart && (!rec.IsSubdirectory() || !counterpart->IsSubdirectory() || SameDirectories(rec, *counterpart));
    if (cancelled_) return std::nullopt;
    if (same) return index;
    MarkDifferent(rec);
    return -1;
}

void DirCompare::MarkDifferent(TFileRec& rec) {
    differs_ = true;
    if (!settings_.stopAtFirst) rec.selected = !settings_.unselectDiffering;
}

// The contents of two directories are compared as a whole, and nothing in them is marked.
bool DirCompare::SameDirectories(const TFileRec& first, const TFileRec& second) {
    const CompareSettings nested{.criteria = settings_.criteria, .mask = settings_.mask, .stopAtFirst = true};
    DirCompare inner(nested, observer_);
    const ScannedDirectory left = ScanDirectory(first.FullName(), "*.*", SortMode::Unsorted);
    const ScannedDirectory right = ScanDirectory(second.FullName(), "*.*", SortMode::Unsorted);
    const bool same = left.status && right.status && inner.CompareLists(left.files, right.files);
    cancelled_ |= inner.Cancelled();
    return same;
}

}  // namespace panels
