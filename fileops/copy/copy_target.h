#pragma once

#include <optional>
#include <string_view>

#include "fileops/copy/copy_plan.h"
#include "panels/records/file_rec_list.h"

namespace fileops {

// The port that a bare typed name such as "LPT1", "nul" or "COM2:" stands for; none for any other text, "prn.c" too.
std::optional<std::string> DeviceTargetName(std::string_view typed);

// Turns the typed target into a directory and a mask, or a device. There is no plan for empty text. A trailing dot
// is dropped, as the user has typed it; "..", which names a directory, is kept.
std::optional<CopyPlan> PlanCopyTarget(std::string_view typed, const panels::TFileRecList& files, CopyMode mode,
                                       CopyFlags flags);

}  // namespace fileops
