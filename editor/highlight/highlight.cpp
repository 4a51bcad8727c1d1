/*
 * Gives the items of a record the form in which the line scanner compares them with a line, which
 * it upper-cases under the same condition.
 */
#include "editor/highlight/highlight.h"

#include <algorithm>

#include "core/text/letter_case.h"

namespace editor {

void PrepareHighlight(THighlightRecord& highlight) {
    if (!highlight.generalFlags.Has(GeneralFlag::CaseSensitive)) {
        for (auto* list : {&highlight.commentStarts, &highlight.keywords1, &highlight.keywords2}) {
            std::ranges::for_each(*list, core::UpStr);
        }
        for (CommentMarkers& comment : highlight.comments) {
            core::UpStr(comment.start);
            core::UpStr(comment.end);
        }
    }
    // Sorting comes after folding, which can change the order: "_" stands before "a" but after
    // "A".
    std::ranges::sort(highlight.keywords1);
    std::ranges::sort(highlight.keywords2);
}

}  // namespace editor
