#pragma once

#include "panels/records/file_rec_list.h"

namespace panels {

// Asks what to compare, and marks the differing records of both lists. Their panels count their selections afterwards.
void CompareWithList(const TFileRecList& own, const TFileRecList& other);

}  // namespace panels
