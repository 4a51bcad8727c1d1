#include "panels/selection/dir_compare.h"

#include <unordered_map>

#include "core/files/masks.h"
#include "core/text/letter_case.h"
#include "panels/drives/directory_scan.h"

namespace panels {

using namespace core;

// The records of a list by their names in upper case, so that each finds its counterparts at once.
class DirCompare::Lookup {
public:
    explicit Lookup(const TFileRecList& records) {
        byName_.reserve(static_cast<std::size_t>(records.Count()));
        for (const FileRecPtr& rec : records) {
            if (!rec->IsParent()) byName_.emplace(UpStrCopy(rec->longName), rec.get());
        }
    }

    // The first that counts as equal to the record, or null.
    const TFileRec* Find(const TFileRec& rec, const CompareSettings& settings, const StopTest& stop) const {
        const auto [first, last] = byName_.equal_range(UpStrCopy(rec.longName));
        const TFileRec* found = nullptr;
        for (auto candidate = first; candidate != last; ++candidate) {
            const TFileRec& other = *candidate->second;
            if (RecordsMatch(rec, other, settings.criteria, stop) && (!found || other.longName == rec.longName)) {
                found = &other;
            }
        }
        return found;
    }

private:
    std::unordered_multimap<std::string, const TFileRec*> byName_;
};

DirCompare::DirCompare(CompareSettings settings, Observer observer)
    : settings_(std::move(settings)), observer_(std::move(observer)) {
    if (settings_.mask.empty()) settings_.mask = "*.*";
}

bool DirCompare::CompareLists(const TFileRecList& first, const TFileRecList& second) {
    const bool mark = !settings_.stopAtFirst;
    const bool firstSame = CompareSide(first, Lookup(second), mark);
    if (cancelled_ || (!firstSame && settings_.stopAtFirst)) return false;
    return CompareSide(second, Lookup(first), mark) && firstSame;
}

bool DirCompare::CompareSide(const TFileRecList& records, const Lookup& others, bool mark) {
    bool same = true;
    for (const FileRecPtr& rec : records) {
        same &= CompareEntry(*rec, others, mark);
        if (cancelled_ || (!same && settings_.stopAtFirst)) return false;
    }
    return same;
}

bool DirCompare::CompareEntry(TFileRec& rec, const Lookup& others, bool mark) {
    if (rec.IsParent() || !MatchFilterList(rec.longName, settings_.mask)) return true;
    if (observer_ && observer_(rec)) {
        cancelled_ = true;
        return true;
    }
    const bool withDirectories = settings_.criteria.Has(CompareCriterion::Directories);
    if (rec.IsDirectory() && !withDirectories) return true;
    if (mark && !settings_.unselectDiffering) rec.selected = false;

    const StopTest stop = [this] { return cancelled_; };
    const TFileRec* counterpart = others.Find(rec, settings_, stop);
    const bool same =
        counterpart && (!rec.IsSubdirectory() || !counterpart->IsSubdirectory() || SameDirectories(rec, *counterpart));
    if (cancelled_ || same) return true;

    differs_ = true;
    if (mark) rec.selected = !settings_.unselectDiffering;
    return false;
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
