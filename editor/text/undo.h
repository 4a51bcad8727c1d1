#pragma once

#include <cstdint>
#include <vector>

#include "core/objects/geometry.h"
#include "core/text/code_pages.h"
#include "editor/text/line_list.h"

namespace editor {

// What a change did, which decides whether the next keystroke joins its record and how the undo steps chain.
enum class UndoKind : std::uint8_t {
    DeleteChars = 1,
    TypeChars = 2,
    DeleteLines = 3,
    SplitLine = 4,
    ReplaceBlock = 5,
    InsertLines = 6,
    BackspaceChars = 7,
    ReplaceLine = 8,
    JoinLines = 9,
    UnindentBlock = 10,
    IndentBlock = 11,
    InsertColumn = 12,
    ReplaceText = 13,
    OverwriteChars = 14,
    OverwriteColumn = 15,
    BlankColumn = 16,
    ChangeCase = 17,
    DuplicateLine = 18,
    ReplaceAfterBlock = 19,  // undone together with the record before it
    ReplaceAll = 20,         // undone together with the other records of one replace-all
};

// One change: the lines that stood from `line` on before it, and how many stand there now. Undoing it puts those lines
// back, and makes the record that redoes it from the lines that it takes away. Each record keeps the number it was
// made with, also when it moves to the other list, so that the state of a save can be told again.
struct TUndoRecord {
    UndoKind kind;
    core::TPoint pos;    // where the cursor stands after the change, and where a keystroke must be to merge
    core::TPoint start;  // where the cursor stood before it
    core::CodePage codePage = core::CodePage::Dos;
    std::int32_t line = 0;
    std::vector<TTextLine> before;
    std::int32_t afterCount = 0;
    std::int64_t id = 0;
};

// Undoes a record on the lines, taking its lines, and gives the record that redoes it (or the other way round). When
// the memory runs out it throws before the lines or the record have changed.
TUndoRecord ApplyUndoRecord(TUndoRecord& record, TLineList& lines);

// Whether undoing `newest` also undoes the record before it.
bool ChainsToPrevious(const TUndoRecord& newest, const TUndoRecord* previous);

}  // namespace editor
