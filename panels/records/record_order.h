/*
 * Holds just a sort mode and the panel's options; comparing and sorting change neither, so one
 * object can order several lists, and Sort replaces the vector's contents in place.
 */
#pragma once

#include <vector>

#include "panels/records/file_rec_list.h"

namespace panels {

// The order of records in one sort mode.
class RecordOrder {
public:
    RecordOrder(SortMode mode, PanelOptions options) : mode_(mode), options_(options) {}

    int Compare(const TFileRec& left, const TFileRec& right) const;
    void Sort(std::vector<FileRecPtr>& records) const;

private:
    int Rank(const TFileRec& rec) const;
    int GroupPriority(DisplayGroup group) const;
    int CompareByMode(const TFileRec& left, const TFileRec& right) const;

    SortMode mode_;
    PanelOptions options_;
};

}  // namespace panels
