#pragma once

#include <optional>

#include "fileops/copy/copy_plan.h"
#include "panels/tools/copy_tool.h"

namespace fileops {

enum class SpecialTargets { Served, NotServed };

// Asks where the files are to go, unless `panels::GetCopyPreset` tells. There is no plan when the user has cancelled,
// or when the target was TEMP: or one of "fileops/copy/special_targets.h", whose tool has then done the work.
std::optional<CopyPlan> CopyDialog(const panels::CopyRequest& request, SpecialTargets special);

// What the dialog proposes the next time.
struct CopyChoices {
    CopyMode mode = CopyMode::Ask;
    CopyFlags flags;
};
CopyChoices& RememberedCopyChoices();

}  // namespace fileops
