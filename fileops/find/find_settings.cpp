/*
 * Keeps what was last typed for a search, and turns it into a mask list and limits that entries
 * can be tested against. The limits dialog edits the single shared FindTexts directly, and
 * ParseFindLimits reads it by default, so new limits take effect when the next query is built.
 */
#include "fileops/find/find_settings.h"

#include "core/text/numbers.h"
#include "core/text/strings.h"
#include "fileops/find/parse_date_time.h"
#include "tui/dialogs/cluster.h"
#include "tui/program/program.h"
#include "tui/resources/dialogs.h"

using namespace tui;

namespace fileops {
namespace {

constexpr std::string_view kEveryName = "*.*";

// Takes the check box group with the highest index and sets its lowest bit, leaving its other
// boxes alone: 4 becomes 5.
void MarkFirstCheckBox(TGroup& dialog) {
    for (int index = dialog.Count() - 1; index >= 0; --index) {
        if (auto* boxes = dynamic_cast<TCheckBoxes*>(dialog.At(index))) return boxes->SetValue(boxes->value | 1);
    }
}

}  // namespace

FindTexts& GetFindTexts() {
    static FindTexts texts;
    return texts;
}

std::string TidyFindMask(std::string_view typed) {
    const std::string mask = core::TrimCopy(typed);
    return mask.empty() ? std::string(kEveryName) : mask;
}

// "foo" becomes "foo*.*", while "foo;bar" and "a.c" stay as they are.
std::string WithMaskSuffix(std::string_view mask) {
    const bool isBareWord = mask.find_first_of("*.;?") == std::string_view::npos;
    return std::string(mask) += isBareWord ? kEveryName : "";
}

bool FindLimits::Admits(core::PackedTime time, std::int64_t size, host::FileAttrs attr) const {
    return time >= newerThan && time <= olderThan && size >= minSize && size <= maxSize &&
           (attributes.Empty() || attr.HasAny(attributes));
}

FindLimits ParseFindLimits(const Dlg::FindLimitsData& typed) {
    using Box = Dlg::FindLimitsData::Attributes;
    using host::FileAttr;

    FindLimits limits{.newerThan = ParseDateTime(typed.newerThan),
                      .minSize = core::ParseInt(typed.minSize).value_or(0)};
    // 0 stands for an empty or unreadable date, so the open upper end is kept. A maximum size of 0
    // likewise means no limit.
    if (const auto time = ParseDateTime(typed.olderThan); time != 0) limits.olderThan = time;
    if (const auto size = core::ParseInt(typed.maxSize).value_or(0); size != 0) limits.maxSize = size;
    limits.attributes.Set(FileAttr::Archive, typed.attributes.Has(Box::Archive));
    limits.attributes.Set(FileAttr::System, typed.attributes.Has(Box::System));
    limits.attributes.Set(FileAttr::Hidden, typed.attributes.Has(Box::Hidden));
    limits.attributes.Set(FileAttr::ReadOnly, typed.attributes.Has(Box::ReadOnly));
    return limits;
}

void FindAdvancedOptions() {
    // Looked up first, because the limits dialog is itself the top view while it runs.
    auto* searchDialog = dynamic_cast<TDialog*>(TheTopView());
    if (ExecResource(Dlg::FindLimits, GetFindTexts().limits) == Cmd::Ok && searchDialog)
        MarkFirstCheckBox(*searchDialog);
}

}  // namespace fileops
