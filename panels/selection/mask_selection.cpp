/*
 * Selects and unselects file records by a mask list or by inversion, and gathers the records that
 * an operation is to work on. ApplyMask asks MaskTakes about each record, which asks JudgeName
 * about its long name, its short name or both, and JudgeName reads the list from its end. The
 * functions change the records' flags and nothing else, so a caller that keeps a count of the
 * selection must bring it up to date itself.
 */
#include "panels/selection/mask_selection.h"

#include "core/files/masks.h"
#include "core/files/paths.h"
#include "core/text/strings.h"
#include "panels/descriptions/descriptions.h"

namespace panels {
namespace {

using namespace core;

constexpr std::string_view kItemSeparators = ",;";

// The masks of a list, the last first, each with whether it excludes.
template <class Visit>
void ForEachMaskFromLast(std::string_view list, Visit visit) {
    std::size_t end = list.size();
    bool quoted = false;
    for (std::size_t i = list.size(); i-- > 0;) {
        if (list[i] == '"') quoted = !quoted;
        // A separator between quotes is part of the mask.
        if (quoted || kItemSeparators.find(list[i]) == std::string_view::npos) continue;
        if (!visit(TrimCopy(list.substr(i + 1, end - i - 1)))) return;
        end = i;
    }
    // The first mask has no separator before it, so the loop leaves it for here.
    visit(TrimCopy(list.substr(0, end)));
}

bool Spared(const TFileRec& rec, bool spareDescriptionFiles) {
    return rec.IsParent() || (spareDescriptionFiles && !rec.IsDirectory() && IsDescriptionFileName(rec.longName));
}

}  // namespace

MaskVerdict JudgeName(std::string_view name, std::string_view mask, bool directory) {
    MaskVerdict verdict = MaskVerdict::None;
    // Reading stops at the first match: for "*.*;-*.BAK", A.BAK is excluded at once, while A.TXT
    // goes on to "*.*" and is included.
    ForEachMaskFromLast(mask, [&](std::string item) {
        const bool excludes = item.starts_with('-');
        if (excludes) item = TrimCopy(std::string_view(item).substr(1));
        if (item.empty()) return true;
        const bool matches = directory ? MatchDirFilterList(name, item) : MatchFilterList(name, item);
        if (matches) verdict = excludes ? MaskVerdict::Excluded : MaskVerdict::Included;
        return !matches;
    });
    return verdict;
}

bool MaskTakes(const TFileRec& rec, std::string_view mask, bool longNames) {
    if (rec.IsParent()) return false;
    if (rec.IsDirectory()) {
        const std::string name = longNames || !rec.hasShortName ? rec.longName : rec.ShortName();
        return JudgeName(name, mask, true) == MaskVerdict::Included;
    }
    const MaskVerdict byLong = JudgeName(rec.longName, mask, false);
    const MaskVerdict byShort = rec.hasShortName ? JudgeName(rec.ShortName(), mask, false) : MaskVerdict::None;
    if (byLong == MaskVerdict::Excluded || byShort == MaskVerdict::Excluded) return false;
    return byLong == MaskVerdict::Included || byShort == MaskVerdict::Included;
}

void ApplyMask(TFileRecList& files, const MaskSelection& how) {
    for (const FileRecPtr& rec : files) {
        if (MaskTakes(*rec, how.mask, how.longNames) != how.invert) rec->selected = how.select;
        // This comes after the mask: with invert, ".." is a record that the mask does not take,
        // and would otherwise be selected.
        if (Spared(*rec, how.spareDescriptionFiles)) rec->selected = false;
    }
}

void InvertRecords(TFileRecList& files, bool withDirectories, bool spareDescriptionFiles) {
    for (const FileRecPtr& rec : files) {
        if (withDirectories || !rec->IsDirectory()) rec->selected = !rec->selected;
        if (Spared(*rec, spareDescriptionFiles)) rec->selected = false;
    }
}

TFileRecList CollectRecords(const TFileRecList& files, int current, bool anySelected, bool currentOnly) {
    TFileRecList collected;
    const FileRecPtr& here = files.At(current);
    if (files.Empty()) return collected;
    if ((!anySelected || currentOnly) && here && !here->IsParent()) {
        collected.Append(here);
        return collected;
    }
    // Reached with a selection to go by, or without a usable current record; currentOnly on ".."
    // takes every record, even when some are selected.
    const bool all = !anySelected || currentOnly;
    for (const FileRecPtr& rec : files) {
        if (!rec->IsParent() && (all || rec->selected)) collected.Append(rec);
    }
    return collected;
}

}  // namespace panels
