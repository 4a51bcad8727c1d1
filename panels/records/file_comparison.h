#pragma once

#include <cstdint>
#include <functional>
#include <string_view>

#include "panels/records/file_rec.h"

namespace panels {

enum class CompareCriterion : std::uint16_t {
    Size = 0x01,
    Time = 0x02,
    Attributes = 0x04,
    Contents = 0x08,
    Directories = 0x10,  // for the comparison of two panels; it changes nothing here
};
using CompareCriteria = host::Flags<CompareCriterion>;

// Asked between the blocks of a long comparison; true stops it, and the files then count as different.
using StopTest = std::function<bool()>;

// Exactly equal, or but for case where one of the two drives ignores it.
bool SameName(const TFileRec& left, const TFileRec& right);
// Whether two entries of different directories are counterparts. Directories match by name alone, and never a file.
bool RecordsMatch(const TFileRec& left, const TFileRec& right, CompareCriteria criteria, const StopTest& stop = {});
// False also when either cannot be read.
bool SameFileContents(std::string_view first, std::string_view second, const StopTest& stop = {});

}  // namespace panels
