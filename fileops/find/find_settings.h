#pragma once

#include <cstdint>
#include <limits>
#include <string>
#include <string_view>

#include "core/time/dates.h"
#include "host/files/file_info.h"
#include "resources/fileops/find.h"

namespace fileops {

// What was typed for the last search, on a disk or in an archive. The options are in `app::GetFileOpSettings`.
struct FindTexts {
    std::string mask = "*.*";
    std::string text;
    Dlg::FindLimitsData limits;
};
FindTexts& GetFindTexts();

// Without blanks at its ends; "*.*" for none.
std::string TidyFindMask(std::string_view typed);
// The list that names must match: a bare word stands for all that begin with it.
std::string WithMaskSuffix(std::string_view mask);

// The advanced limits of a search, both ends included. As they are at first, they admit everything.
struct FindLimits {
    bool Admits(core::PackedTime time, std::int64_t size, host::FileAttrs attr) const;

    core::PackedTime newerThan = 0;
    core::PackedTime olderThan = std::numeric_limits<core::PackedTime>::max();
    std::int64_t minSize = 0;
    std::int64_t maxSize = std::numeric_limits<std::int64_t>::max();
    host::FileAttrs attributes;  // an entry needs one of them, if there are any
};
FindLimits ParseFindLimits(const Dlg::FindLimitsData& typed = GetFindTexts().limits);

// Asks for the limits, and then marks the first check box of the dialog whose button has sent
// `Cmd::FindAdvancedOptions`.
void FindAdvancedOptions();

}  // namespace fileops
