/*
 * Swaps the lines that a record holds with those now standing in the text, so the same call serves
 * undo and redo, and decides whether one undo step goes on to the record before.
 */
#include "editor/text/undo.h"

#include <algorithm>
#include <utility>

namespace editor {

TUndoRecord ApplyUndoRecord(TUndoRecord& record, TLineList& lines) {
    const std::int32_t count = std::min(record.afterCount, lines.Count() - record.line);
    // pos and start change places; the copy comes before Replace takes those lines away.
    TUndoRecord inverse{.kind = record.kind,
                        .pos = record.start,
                        .start = record.pos,
                        .codePage = record.codePage,
                        .line = record.line,
                        .before = lines.Copy(record.line, count),
                        .afterCount = static_cast<std::int32_t>(record.before.size()),
                        .id = record.id};
    lines.Replace(record.line, count, std::move(record.before));
    return inverse;
}

bool ChainsToPrevious(const TUndoRecord& newest, const TUndoRecord* previous) {
    if (!previous) return false;
    if (newest.kind == UndoKind::ReplaceAfterBlock) return true;
    return newest.kind == UndoKind::ReplaceAll && previous->kind == UndoKind::ReplaceAll;
}

}  // namespace editor
