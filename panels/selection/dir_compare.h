#pragma once

#include <functional>
#include <optional>
#include <string>

#include "panels/records/file_comparison.h"
#include "panels/records/file_rec_list.h"

namespace panels {

struct CompareSettings {
    CompareCriteria criteria{CompareCriterion::Size, CompareCriterion::Time};
    std::string mask = "*.*";        // names that do not fit it are left alone
    bool unselectDiffering = false;  // else the differing records are selected, and all others compared unselected
    bool stopAtFirst = false;        // only find out whether there is a difference, and mark nothing
};

// Marks the records of two lists that have no equal counterpart in the other. With `CompareCriterion::Directories`
// a directory is equal only when all that it holds is; the walk descends through no link.
class DirCompare {
public:
    // The observer is told of each record that is compared, and answers true to cancel.
    using Observer = std::function<bool(const TFileRec&)>;

    DirCompare(CompareSettings settings, Observer observer = {});

    // True when no difference was found.
    bool CompareLists(const TFileRecList& first, const TFileRecList& second);

    bool Differs() const { return differs_; }
    bool Cancelled() const { return cancelled_; }

private:
    class Lookup;

    std::optional<int> Judge(TFileRec& rec, Lookup* others);
    void MarkDifferent(TFileRec& rec);
    bool SameDirectories(const TFileRec& first, const TFileRec& second);

    CompareSettings settings_;
    Observer observer_;
    bool comparesAll_ = true;
    bool differs_ = false;
    bool cancelled_ = false;
    StopTest stop_ = [this] { return cancelled_; };
};

}  // namespace panels
