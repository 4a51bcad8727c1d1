#include "panels/selection/dir_compare.h"

#include <algorithm>
#include <optional>
#include <vector>

#include "core/files/masks.h"
#include "core/streams/bytes.h"
#include "core/text/letter_case.h"
#include "panels/drives/directory_scan.h"

namespace panels {

using namespace core;

namespace {

// A list holds its records where they were made, in the order that they were read, so a walk through it in the
// order of the names waits on memory at almost every record. A walk asks for the record that it reaches this many
// steps later, so that those waits overlap.
constexpr int kRecordsAhead = 16;

// Points no further apart than a cache line of 64 bytes, so one lies on each line of the record. They are named one
// by one: GCC 12 left out every prefetch of a loop over the lines.
static_assert(sizeof(TFileRec) <= 128);

void Prefetch(const TFileRec* rec) {
    if (!rec) return;
    const auto* bytes = reinterpret_cast<const char*>(rec);
    __builtin_prefetch(bytes);
    __builtin_prefetch(bytes + sizeof(TFileRec) / 2);
    __builtin_prefetch(bytes + sizeof(TFileRec) - 1);
}

}  // namespace

// The names of a list's records in their order, so that each record of the other list finds its counterparts at
// once. Where a drive ignores case, names are looked up in upper case. The names are copied together, once: a list
// holds its records in the order that they were read, not in that of their names, so a search that read the names
// in the records themselves would wait on memory at nearly every step.
class DirCompare::Lookup {
public:
    Lookup(const TFileRecList& records, bool foldsCase) : records_(records), foldsCase_(foldsCase) {
        byName_.reserve(static_cast<std::size_t>(records.Count()));
        for (int index = 0; index < records.Count(); ++index) {
            Prefetch(records.At(index + kRecordsAhead).get());
            const TFileRec& rec = *records.At(index);
            if (rec.IsParent()) continue;
            byName_.push_back({names_.size(), rec.longName.size(), index});
            names_ += rec.longName;
        }
        if (foldsCase_) XlatBuffer(AsWritableBytes(names_), UpCaseTable());
        const auto byName = [this](const Entry& left, const Entry& right) { return Name(left) < Name(right); };
        if (!std::ranges::is_sorted(byName_, byName)) std::ranges::stable_sort(byName_, byName);
    }

    // The index of the first that counts as equal to the record, or -1.
    int Find(const TFileRec& rec, const CompareSettings& settings, const StopTest& stop) {
        std::string_view key = rec.longName;
        if (foldsCase_) {
            folded_.assign(key);
            UpStr(folded_);
            key = folded_;
        }
        std::size_t position = FirstNotBefore(key);
        int found = -1;
        for (; position < byName_.size() && Name(byName_[position]) == key; ++position) {
            const int index = byName_[position].index;
            const TFileRec& other = *records_.At(index);
            if (RecordsMatch(rec, other, settings.criteria, stop) && (found < 0 || other.longName == rec.longName)) {
                found = index;
            }
        }
        next_ = position;
        // Where the other list is in the same order, this is the counterpart of the record that it asks for ahead.
        const std::size_t ahead = next_ + kRecordsAhead;
        if (ahead < byName_.size()) Prefetch(records_.At(byName_[ahead].index).get());
        return found;
    }

    const TFileRec* At(int index) const { return index >= 0 ? records_.At(index).get() : nullptr; }

private:
    struct Entry {
        std::size_t offset = 0;  // of the name in `names_`
        std::size_t length = 0;
        int index = -1;
    };

    std::string_view Name(const Entry& entry) const {
        return std::string_view(names_).substr(entry.offset, entry.length);
    }

    // The first position whose name is not before the key. The lists of two panels are mostly in one order, so the
    // search starts where the last one ended and widens its steps from there: a walk in the same order takes a step
    // or two for each name, and one in another order no more than twice a search of the whole.
    std::size_t FirstNotBefore(std::string_view key) const {
        const auto before = [&](std::size_t position) { return Name(byName_[position]) < key; };
        const std::size_t count = byName_.size();
        // All before `low` are before the key, and none from `high` on.
        std::size_t low = 0;
        std::size_t high = count;
        if (next_ >= count || !before(next_)) {
            high = std::min(next_, count);
            for (std::size_t step = 1; high > 0; step *= 2) {
                const std::size_t probe = high > step ? high - step : 0;
                if (before(probe)) {
                    low = probe + 1;
                    break;
                }
                high = probe;
            }
        } else {
            low = next_ + 1;
            for (std::size_t step = 1; low < count; step *= 2) {
                const std::size_t probe = std::min(low + step - 1, count - 1);
                if (!before(probe)) {
                    high = probe;
                    break;
                }
                low = probe + 1;
            }
        }
        while (low < high) {
            const std::size_t middle = low + (high - low) / 2;
            if (before(middle)) {
                low = middle + 1;
            } else {
                high = middle;
            }
        }
        return low;
    }

    const TFileRecList& records_;
    bool foldsCase_;
    std::string names_;
    std::vector<Entry> byName_;
    std::size_t next_ = 0;  // where the last search ended
    std::string folded_;    // the name looked up, kept for its buffer
};

DirCompare::DirCompare(CompareSettings settings, Observer observer)
    : settings_(std::move(settings)), observer_(std::move(observer)) {
    if (settings_.mask.empty()) settings_.mask = "*.*";
    comparesAll_ = MasksEverything(settings_.mask);
}

// Equality is mutual, so one pass over the first list finds the counterparts of both.
bool DirCompare::CompareLists(const TFileRecList& first, const TFileRecList& second) {
    const auto onFat = [](const TFileRecList& records) {
        for (int index = 0; index < records.Count(); ++index) {
            Prefetch(records.At(index + kRecordsAhead).get());
            if (records.At(index)->hasShortName) return true;
        }
        return false;
    };
    Lookup others(second, onFat(first) || onFat(second));
    std::vector<bool> matched(static_cast<std::size_t>(second.Count()));
    bool same = true;
    for (int index = 0; index < first.Count(); ++index) {
        Prefetch(first.At(index + kRecordsAhead).get());
        const FileRecPtr& rec = first.At(index);
        const std::optional<int> counterpart = Judge(*rec, &others);
        if (counterpart && *counterpart >= 0) matched[static_cast<std::size_t>(*counterpart)] = true;
        same &= !counterpart || *counterpart >= 0;
        if (cancelled_ || (!same && settings_.stopAtFirst)) return false;
    }
    for (int index = 0; index < second.Count(); ++index) {
        Prefetch(second.At(index + kRecordsAhead).get());
        const std::optional<int> counterpart = Judge(*second.At(index), nullptr);
        if (counterpart && !matched[static_cast<std::size_t>(index)]) MarkDifferent(*second.At(index));
        same &= !counterpart || matched[static_cast<std::size_t>(index)];
        if (cancelled_ || (!same && settings_.stopAtFirst)) return false;
    }
    return same;
}

// Nothing when the record is not compared; else the index of its equal among the others, or -1. Without others,
// only whether it is compared.
std::optional<int> DirCompare::Judge(TFileRec& rec, Lookup* others) {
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
