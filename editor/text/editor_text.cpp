/*
 * Holds a text as lines in the file's code page and carries out the edits on it. A stored line
 * marked as continues is a piece of a longer file line that goes on in the next one. An edit takes
 * a line with GetLine in display code, builds new ones with StoredLine or Pieces, and hands them
 * to ChangeLines, directly or through ReplaceOneLine. That records the old lines, puts in the new
 * ones, moves marks and block, and drops the redo list. It reads cursor_ as the place before the
 * edit, so the new cursor is set afterwards.
 */
#include "editor/text/editor_text.h"

#include <algorithm>
#include <iterator>
#include <new>

#include "core/text/letter_case.h"
#include "editor/text/paragraph.h"

namespace editor {

using core::TPoint;

namespace {

constexpr char kBlank = ' ';
constexpr char kTab = '\t';

// Only blanks: a tab is kept as a character, and a trailing one is text (a recipe being typed, an empty last field).
void TrimRight(std::string& text) {
    const std::size_t end = text.find_last_not_of(kBlank);
    text.resize(end == std::string::npos ? 0 : end + 1);
}

void PadTo(std::string& text, std::int32_t length) {
    if (static_cast<std::int32_t>(text.size()) < length) text.resize(static_cast<std::size_t>(length), kBlank);
}

std::int32_t Length(const std::string& text) { return static_cast<std::int32_t>(text.size()); }

std::int32_t LeadingBlanks(std::string_view text) {
    const std::size_t first = text.find_first_not_of(kBlank);
    return static_cast<std::int32_t>(first == std::string_view::npos ? text.size() : first);
}

bool IsBlank(std::string_view text) { return LeadingBlanks(text) == static_cast<std::int32_t>(text.size()); }

bool Before(TPoint left, TPoint right) { return left.y < right.y || (left.y == right.y && left.x < right.x); }

}  // namespace

EditingRules EditingRules::FromSettings(const app::EditorSettings& settings) {
    using app::EditorSetupFlag;
    EditingRules rules;
    rules.persistentBlocks = settings.setupFlags.Has(EditorSetupFlag::PersistentBlocks);
    // Persistent blocks win: with both settings on, typing leaves the block in place.
    rules.typingReplacesBlock =
        !rules.persistentBlocks && settings.setupFlags.Has(EditorSetupFlag::TypingReplacesBlock);
    rules.unlimitUnindent = settings.unlimitUnindent;
    // Tab takes columns modulo this size, so 0 or less must not get through.
    rules.tabSize = settings.tabSize > 0 ? settings.tabSize : 8;
    rules.autoBracketPairs = settings.autoBracketPairs;
    rules.recombineLongLines = settings.recombineLongLines;
    return rules;
}

TEditorText::TEditorText() {
    marks.fill(kUnsetMark);
    // An empty text is one empty line; Clamped needs this, as its upper limit for y is Count() - 1
    // and must not fall below 0.
    lines_.Append({});
}

void TEditorText::SetLines(TLineList lines) {
    lines_ = std::move(lines);
    if (lines_.Count() == 0) lines_.Append({});
    undo_.clear();
    redo_.clear();
    cursor_ = {};
    marks[0] = kUnsetMark;
    // 0 is the id that stands for an empty undo list, so undoing everything back to the text set
    // here counts as unmodified.
    savedId_ = 0;
    savedReachable_ = true;
    modified_ = false;
}

void TEditorText::MarkSaved() {
    // The saved state is named by the newest undo record, not kept as a copy of the text. PlayBack
    // compares the ids to tell whether the text is back at it.
    savedId_ = undo_.empty() ? 0 : undo_.back().id;
    savedReachable_ = true;
    modified_ = false;
}

void TEditorText::NoteModified() { modified_ = true; }

std::string TEditorText::ConvertLine(std::string_view text, bool toDisplay) const {
    switch (codePage) {
        case core::CodePage::Windows: return toDisplay ? core::WinToDos(text) : core::DosToWin(text);
        case core::CodePage::Koi8: return toDisplay ? core::KoiToDos(text) : core::DosToKoi(text);
        default: return std::string(text);
    }
}

std::string TEditorText::GetLine(std::int32_t index) const {
    return lines_.Contains(index) ? ConvertLine(lines_.At(index).text, true) : std::string();
}

TTextLine TEditorText::StoredLine(std::int32_t index, std::string text, bool trim) const {
    // The flag is read from the line that stands at the index now, so this must run before the
    // lines are replaced. A line past the end counts as not going on.
    const bool continues = lines_.Contains(index) && lines_.At(index).continues;
    // Blanks at the end of a piece stand inside the file's line.
    if (trim && !continues) TrimRight(text);
    return {ConvertLine(text, false), continues};
}

// Cuts a text in display code into lines for storing. An empty result means that the text is too
// long and cutting is switched off; the caller must test for it. The pieces before the last are
// marked as going on, and the last takes the flag handed in, so whatever followed the old line
// stays joined to it.
std::vector<TTextLine> TEditorText::Pieces(std::string text, bool continues) const {
    if (!continues) TrimRight(text);
    if (Length(text) <= kMaxLineLength) return {{ConvertLine(text, false), continues}};
    if (!rules.recombineLongLines) return {};
    std::vector<TTextLine> pieces;
    std::string_view rest = text;
    // The test uses the maximum but the cut uses the loaded length, so the last piece may be
    // longer than the others. If the loaded length were 100 and the maximum 120, 250 characters
    // would give 100, 100 and 50, and 215 would give 100 and 115.
    while (static_cast<std::int32_t>(rest.size()) > kMaxLineLength) {
        pieces.push_back({ConvertLine(rest.substr(0, kLoadedLineLength), false), true});
        rest.remove_prefix(kLoadedLineLength);
    }
    pieces.push_back({ConvertLine(rest, false), continues});
    return pieces;
}

namespace {

// Where column `column` of a text that was cut into `pieces` pieces of the loaded length lies, from its first line.
TPoint PlaceInPieces(std::int32_t column, std::size_t pieces, std::int32_t firstLine) {
    // The last piece can be longer than the loaded length, so the division alone could name a
    // piece that does not exist. With a loaded length of 100, column 210 of a text in two pieces
    // is column 110 of the second.
    const std::int32_t piece = std::min(column / kLoadedLineLength, static_cast<std::int32_t>(pieces) - 1);
    return {column - piece * kLoadedLineLength, firstLine + piece};
}

}  // namespace

// Like Pieces, but a text that is too long also breaks at cut, so that there is room for more at
// that place. behind tells where the cut lies in the new lines; it has a meaning only when lines
// is not empty, as an empty list is a refusal.
TEditorText::CutLine TEditorText::PiecesCutAt(std::string text, std::int32_t cut, bool continues,
                                              std::int32_t line) const {
    if (Length(text) <= kMaxLineLength || cut <= 0 || cut >= Length(text)) {
        CutLine made{Pieces(std::move(text), continues), {}};
        made.behind = PlaceInPieces(cut, made.lines.size(), line);
        return made;
    }
    if (!rules.recombineLongLines) return {};
    // The left side is marked as going on, which also keeps the blanks before the cut from being
    // trimmed.
    CutLine made{Pieces(text.substr(0, static_cast<std::size_t>(cut)), true), {}};
    const std::int32_t left = static_cast<std::int32_t>(made.lines.size());
    const std::int32_t end = Length(made.lines.back().text);
    // A full left piece has no free column behind its text, so the place is then the start of the
    // right side, below the lines of the left.
    made.behind = end < kMaxLineLength ? TPoint{end, line + left - 1} : TPoint{0, line + left};
    std::vector<TTextLine> right = Pieces(text.substr(static_cast<std::size_t>(cut)), continues);
    std::move(right.begin(), right.end(), std::back_inserter(made.lines));
    return made;
}

void TEditorText::PutLine(std::int32_t index, std::string_view text, bool trim) {
    if (!lines_.Contains(index)) return;
    ChangeLines(UndoKind::ReplaceLine, cursor_, index, 1, {StoredLine(index, std::string(text), trim)});
}

TPoint TEditorText::Clamped(TPoint where) const {
    return {std::clamp(where.x, 0, kMaxLineLength - 1), std::clamp(where.y, 0, lines_.Count() - 1)};
}

void TEditorText::ReplaceLines(std::int32_t index, std::int32_t count, const std::vector<std::string>& with) {
    if (static_cast<std::size_t>(count) != with.size()) return ReplaceByFileLines(index, count, with);
    // Each line keeps its place, and with it whether it goes on into the next.
    std::vector<TTextLine> made;
    made.reserve(with.size());
    for (const std::string& text : with) {
        made.push_back(StoredLine(index + static_cast<std::int32_t>(made.size()), text, true));
    }
    ChangeLines(UndoKind::InsertLines, cursor_, index, count, std::move(made));
}

void TEditorText::ReplaceByFileLines(std::int32_t index, std::int32_t count, const std::vector<std::string>& with) {
    // The last new line takes over the flag of the last replaced one, so a piece that follows the
    // range stays joined. With count 0 nothing is replaced and there is no flag to take over.
    const bool continues = count > 0 && lines_.At(index + count - 1).continues;
    std::vector<TTextLine> made;
    made.reserve(with.size());
    for (std::size_t line = 0; line < with.size(); ++line) {
        const bool last = line + 1 == with.size();
        std::vector<TTextLine> pieces = Pieces(with[line], last && continues);
        if (pieces.empty()) pieces.push_back({ConvertLine(with[line], false), false});
        std::move(pieces.begin(), pieces.end(), std::back_inserter(made));
    }
    ChangeLines(UndoKind::InsertLines, cursor_, index, count, std::move(made));
}

void TEditorText::SetCursor(TPoint where) {
    where = Clamped(where);
    // marks[0] keeps the place from which the cursor last moved. The edits below assign cursor_
    // directly and so leave it alone.
    if (where != cursor_) marks[0] = cursor_;
    cursor_ = where;
}

// Changes

void TEditorText::ChangeLines(UndoKind kind, TPoint pos, std::int32_t line, std::int32_t count,
                              std::vector<TTextLine> with) {
    // A shortage of memory throws before the text, its undo or its marks have changed.
    const auto afterCount = static_cast<std::int32_t>(with.size());
    // The record copies the old lines but needs just the number of the new ones, as those stand in
    // the text until the undo is played. start is the cursor before the change, and pos the place
    // where the change left it, which the merge test and the first undo compare with the cursor.
    undo_.push_back({.kind = kind,
                     .pos = pos,
                     .start = cursor_,
                     .codePage = codePage,
                     .line = line,
                     .before = lines_.Copy(line, count),
                     .afterCount = afterCount,
                     .id = nextId_++});
    try {
        lines_.Replace(line, count, std::move(with));
    } catch (const std::bad_alloc&) {
        // The marks and the redo list have not been touched yet, so the record is the one thing to
        // take back.
        undo_.pop_back();
        throw;
    }
    MoveMarks(line, count, afterCount);
    if (!redo_.empty()) {
        // The saved state may lie on the branch that is given up.
        for (const TUndoRecord& record : redo_) {
            // Say the text was saved at record 7, then 7 was undone and something was typed: 7
            // goes away with the redo list, and neither undo nor redo can lead back to the saved
            // text.
            if (record.id == savedId_) savedReachable_ = false;
        }
        redo_.clear();
    }
    NoteModified();
}

// Lets a run of like edits share one undo record. They join when nothing can be redone, kind and
// line agree, the newest record left one line, and the cursor still stands where that edit put it.
// Typing abc from column 0 moves pos to 1, 2 and 3 while before keeps the line without the three
// letters, so undoing the record removes them together.
bool TEditorText::MergeWithNewest(UndoKind kind, TPoint pos, std::int32_t line) {
    if (undo_.empty() || !redo_.empty()) return false;
    TUndoRecord& newest = undo_.back();
    if (newest.kind != kind || newest.line != line || newest.afterCount != 1 || newest.pos != cursor_) return false;
    if (newest.id == savedId_) savedReachable_ = false;  // the saved text is no longer one undo away
    newest.pos = pos;
    return true;
}

void TEditorText::ReplaceOneLine(UndoKind kind, TPoint pos, std::int32_t line, std::string text) {
    TTextLine stored = StoredLine(line, std::move(text), true);
    // The merge test compares cursor_ with the end of the last edit, so callers move the cursor
    // after this method. A merge implies an empty redo list and an unchanged number of lines, so
    // setting the line is enough.
    if (MergeWithNewest(kind, pos, line)) {
        lines_.Set(line, std::move(stored));
        NoteModified();
        return;
    }
    ChangeLines(kind, pos, line, 1, {std::move(stored)});
}

void TEditorText::MoveMarks(std::int32_t line, std::int32_t count, std::int32_t newCount) {
    const std::int32_t delta = newCount - count;
    if (delta == 0) return;
    const auto follow = [&](TPoint& point) {
        if (point.y < 0) return;
        if (point.y >= line + count) {
            point.y += delta;
        } else if (point.y >= line + newCount) {
            point.y = std::max(line, line + newCount - 1);
        }
    };
    for (int mark = 1; mark < kMarkCount; ++mark) follow(marks[mark]);
    follow(block.a);
    follow(block.b);
}

void TEditorText::MoveColumns(std::int32_t line, std::int32_t fromColumn, std::int32_t by) {
    if (columnBlock) return;
    for (TPoint* end : {&block.a, &block.b}) {
        // An end exactly at fromColumn stays, and a deletion pulls an end back no further than
        // there: with 4 characters gone from column 6, an end at 8 goes to 6, not to 4.
        if (end->y == line && end->x > fromColumn) end->x = std::max(fromColumn, end->x + by);
    }
}

// Blocks

bool TEditorText::IsBlockMarked() const {
    // A column block needs width and may lie in one line. A stream block needs its start before
    // its end in reading order, so its end column may be the smaller one.
    if (columnBlock) return block.a.y <= block.b.y && block.a.x < block.b.x;
    return Before(block.a, block.b);
}

std::vector<std::string> TEditorText::GetBlockLines() const {
    std::vector<std::string> out;
    if (!BlockShown()) return out;
    const TPoint a = block.a;
    const TPoint b{block.b.x, std::min(block.b.y, lines_.Count() - 1)};
    out.reserve(static_cast<std::size_t>(b.y - a.y + 1));
    for (std::int32_t line = a.y; line <= b.y; ++line) {
        std::string text = GetLine(line);
        if (columnBlock || a.y == b.y) {
            text = a.x < Length(text) ? text.substr(static_cast<std::size_t>(a.x), static_cast<std::size_t>(b.x - a.x))
                                      : std::string();
            if (columnBlock) PadTo(text, b.x - a.x);
        } else if (line == a.y) {
            text = a.x < Length(text) ? text.substr(static_cast<std::size_t>(a.x)) : std::string();
        } else if (line == b.y) {
            // A block that ends in column 0 gives an empty last item, which stands for the line
            // end before it. From column 1 of ab to column 0 of the next line, the result is b and
            // an empty text, and InsertLines makes a line break of that again.
            text.resize(std::min<std::size_t>(text.size(), static_cast<std::size_t>(b.x)));
        }
        // The pieces of a long line give one line of the block, as the file has it.
        if (!columnBlock && line > a.y && ContinuesAbove(line)) {
            out.back() += text;
        } else {
            out.push_back(std::move(text));
        }
    }
    return out;
}

// Whatever can be refused is found out before ChangeLines, so a refusal leaves the text and its
// undo as they were. The cursor does not move; with mark, the inserted text becomes the block.
EditRefusal TEditorText::InsertLines(const std::vector<std::string>& items, bool mark) {
    if (items.empty()) return EditRefusal::None;
    const std::int32_t count = static_cast<std::int32_t>(items.size());
    const TPoint at = cursor_;
    std::vector<TTextLine> made;
    made.reserve(items.size());
    std::int32_t endColumn = 0;
    TPoint end;  // of a stream block
    std::int32_t replaced = 0;
    UndoKind kind = UndoKind::InsertLines;
    if (columnBlock) {
        std::int32_t width = 0;
        for (const std::string& item : items) width = std::max(width, Length(item));
        kind = insertMode ? UndoKind::InsertColumn : UndoKind::OverwriteColumn;
        // Rows that reach past the last line are added: three items put in at the last line but
        // one replace two lines with three.
        replaced = std::min(count, lines_.Count() - at.y);
        for (std::int32_t index = 0; index < count; ++index) {
            std::string text = GetLine(at.y + index);
            std::string piece = items[static_cast<std::size_t>(index)];
            PadTo(piece, width);
            PadTo(text, at.x);
            if (!insertMode) text.erase(static_cast<std::size_t>(at.x), static_cast<std::size_t>(width));
            text.insert(static_cast<std::size_t>(at.x), piece);
            TrimRight(text);
            if (Length(text) > kMaxLineLength) return EditRefusal::LineTooLong;
            made.push_back(StoredLine(at.y + index, std::move(text), true));
        }
        endColumn = at.x + width;
    } else {
        std::string line = GetLine(at.y);
        PadTo(line, at.x);
        const std::string left = line.substr(0, static_cast<std::size_t>(at.x));
        const std::string right = line.substr(static_cast<std::size_t>(at.x));
        replaced = 1;
        for (std::int32_t index = 0; index < count; ++index) {
            std::string text = (index == 0 ? left : std::string()) + items[static_cast<std::size_t>(index)];
            const bool last = index == count - 1;
            if (last) {
                // The block ends behind the inserted text, so the column is taken before right is
                // added. A single item is first and last at once and gets both left and right.
                endColumn = Length(text);
                text += right;
            }
            const std::int32_t firstPiece = static_cast<std::int32_t>(made.size());
            std::vector<TTextLine> pieces = Pieces(std::move(text), last && lines_.At(at.y).continues);
            if (pieces.empty()) return EditRefusal::LineTooLong;
            // Earlier items may have been cut into several pieces, so the line is counted in
            // pieces made, not in items.
            if (last) end = PlaceInPieces(endColumn, pieces.size(), at.y + firstPiece);
            std::move(pieces.begin(), pieces.end(), std::back_inserter(made));
        }
    }
    ChangeLines(kind, at, at.y, replaced, std::move(made));
    if (mark) {
        block = {at, columnBlock ? TPoint{endColumn, at.y + count - 1} : end};
        blockVisible = true;
    }
    return EditRefusal::None;
}

// A column block is closed up in insert mode and blanked in overwrite mode. A stream block leaves
// what stands before its start and behind its end, joined into one line. With moveCursor the
// cursor goes to the start and the block becomes empty; without it the cursor stays with the text
// it stood on.
EditRefusal TEditorText::DeleteBlock(bool moveCursor) {
    if (!BlockShown()) return EditRefusal::None;
    const TPoint a = block.a;
    const TPoint b{block.b.x, std::min(block.b.y, lines_.Count() - 1)};
    std::vector<TTextLine> made;
    std::int32_t count = b.y - a.y + 1;
    UndoKind kind = UndoKind::ReplaceBlock;
    if (columnBlock) {
        if (!insertMode) kind = UndoKind::BlankColumn;
        for (std::int32_t line = a.y; line <= b.y; ++line) {
            std::string text = GetLine(line);
            if (a.x < Length(text)) {
                const std::size_t width = static_cast<std::size_t>(b.x - a.x);
                if (insertMode) {
                    text.erase(static_cast<std::size_t>(a.x), width);
                } else {
                    text.replace(static_cast<std::size_t>(a.x), std::min(width, text.size() - a.x),
                                 std::min(width, text.size() - a.x), kBlank);
                }
            }
            made.push_back(StoredLine(line, std::move(text), true));
        }
    } else {
        std::string first = GetLine(a.y);
        PadTo(first, a.x);
        first.resize(static_cast<std::size_t>(a.x));
        const std::string last = GetLine(b.y);
        if (b.x < Length(last)) first += last.substr(static_cast<std::size_t>(b.x));
        made = Pieces(std::move(first), lines_.At(b.y).continues);
        if (made.empty()) return EditRefusal::LineTooLong;
    }
    TPoint cursor = cursor_;
    if (!columnBlock) {
        if (!Before(cursor, a) && Before(cursor, b)) {
            cursor = a;
        } else if (cursor.y == b.y && cursor.x >= b.x) {
            cursor = {a.x + cursor.x - b.x, a.y};
        } else if (cursor.y > b.y) {
            cursor.y -= b.y - a.y;
        }
    } else if (insertMode && cursor.y >= a.y && cursor.y <= b.y && cursor.x >= a.x) {
        cursor.x = std::max(a.x, cursor.x - (b.x - a.x));
    }
    ChangeLines(kind, moveCursor ? a : cursor, a.y, count, std::move(made));
    cursor_ = moveCursor ? a : cursor;
    if (moveCursor) block.b = block.a = a;
    return EditRefusal::None;
}

void TEditorText::MarkWord() {
    const std::string line = GetLine(cursor_.y);
    // The search goes both ways from the cursor, so a word that ends right at it is taken too.
    // With no word character on either side, the old block stays.
    std::int32_t start = std::min(cursor_.x, Length(line));
    while (start > 0 && IsWordChar(line[static_cast<std::size_t>(start - 1)])) --start;
    std::int32_t end = start;
    while (end < Length(line) && IsWordChar(line[static_cast<std::size_t>(end)])) ++end;
    if (end == start) return;
    block = {{start, cursor_.y}, {end, cursor_.y}};
    blockVisible = true;
}

void TEditorText::MarkLine() {
    // The line of the file, with every piece of a long line.
    std::int32_t first = cursor_.y;
    while (ContinuesAbove(first)) --first;
    std::int32_t last = cursor_.y;
    while (last + 1 < lines_.Count() && lines_.At(last).continues) ++last;
    block.a = {0, first};
    // An end in column 0 of the next line takes the line end in. The last line of the text has no
    // next one, so the block stops behind its last character.
    block.b = last + 1 < lines_.Count() ? TPoint{0, last + 1} : TPoint{Length(GetLine(last)), last};
    blockVisible = true;
}

void TEditorText::MarkAll() {
    columnBlock = false;
    block = {{0, 0}, {Length(GetLine(lines_.Count() - 1)), lines_.Count() - 1}};
    blockVisible = true;
}

void TEditorText::ResetBlockOnMove() {
    if (rules.persistentBlocks) return;
    block.b = block.a;
    blockVisible = false;
}

// Typing and deleting

EditRefusal TEditorText::TypeChar(char c) {
    std::string text(1, c);
    const std::string current = GetLine(cursor_.y);
    // A pair goes in only before a blank or at the line's end, so an opening bracket typed in
    // front of a word stays single.
    const bool atGap = cursor_.x >= Length(current) || current[static_cast<std::size_t>(cursor_.x)] == kBlank;
    if (options.Has(Option::AutoBrackets) && insertMode && atGap) {
        const std::string& pairs = rules.autoBracketPairs;
        // The string is read in steps of two, opening character first: of ()[] the places 0 and 2
        // are compared, so a typed ) gets no partner.
        for (std::size_t index = 0; index + 1 < pairs.size(); index += 2) {
            if (pairs[index] == c) {
                text = pairs.substr(index, 2);
                break;
            }
        }
    }
    if (rules.typingReplacesBlock && BlockShown()) {
        // This must come before the cursor is read below, as it puts the cursor at the block's
        // start. The deletion makes an undo record of its own.
        if (const EditRefusal refusal = DeleteBlock(true); refusal != EditRefusal::None) return refusal;
    }
    ResetBlockOnMove();
    const TPoint at = cursor_;
    if (at.x >= kMaxLineLength) return EditRefusal::None;
    std::string line = GetLine(at.y);
    if (insertMode) {
        PadTo(line, at.x);
        line.insert(static_cast<std::size_t>(at.x), text);
        if (Length(line) > kMaxLineLength) {
            // What follows the cursor goes on in a piece of its own, which leaves room to type on.
            CutLine cut = PiecesCutAt(std::move(line), at.x + 1, lines_.At(at.y).continues, at.y);
            if (cut.lines.empty()) return EditRefusal::LineTooLong;
            MoveColumns(at.y, at.x, Length(text));
            for (TPoint* end : {&block.a, &block.b}) {
                if (end->y == at.y && end->x > at.x && !columnBlock) *end = {end->x - at.x - 1, at.y + 1};
            }
            // The record leaves more than one line, so MergeWithNewest will not add the next typed
            // character to it.
            ChangeLines(UndoKind::TypeChars, cut.behind, at.y, 1, std::move(cut.lines));
            cursor_ = cut.behind;
            return EditRefusal::None;
        }
        MoveColumns(at.y, at.x, Length(text));
        // The place is one column on even when a bracket pair went in, so the cursor ends up
        // between the two.
        ReplaceOneLine(UndoKind::TypeChars, {at.x + 1, at.y}, at.y, std::move(line));
    } else {
        PadTo(line, at.x + 1);
        line[static_cast<std::size_t>(at.x)] = text[0];
        ReplaceOneLine(UndoKind::OverwriteChars, {at.x + 1, at.y}, at.y, std::move(line));
    }
    // Word wrap cuts the lines being written, never a line that is held in pieces.
    const bool inPieces = lines_.At(at.y).continues || ContinuesAbove(at.y);
    if (options.Has(Option::AutoWrap) && at.x >= rightMargin && at.x < kLoadedLineLength && !inPieces) {
        WrapLine(at);
    } else if (at.x >= kLoadedLineLength) {
        ContinueOnNewLine(at);
    } else {
        cursor_.x = at.x + 1;
    }
    return EditRefusal::None;
}

void TEditorText::ContinueOnNewLine(TPoint at) {
    // The character was typed at or past the loaded length, so an empty line is put below and the
    // cursor goes there. That line takes over the old flag, so pieces further down stay joined.
    const TTextLine& full = lines_.At(at.y);
    // Without the joining of long lines on saving, the new line is one of the file's.
    TTextLine typedIn{full.text, rules.recombineLongLines || full.continues};
    TTextLine next{std::string(), full.continues};
    ChangeLines(UndoKind::InsertLines, {0, at.y + 1}, at.y, 1, {std::move(typedIn), std::move(next)});
    cursor_ = {0, at.y + 1};
}

// The word being typed past the right margin goes to a new line, indented by the left margin. The line breaks after
// a blank or a punctuation mark; a line without one stays whole.
void TEditorText::WrapLine(TPoint at) {
    constexpr std::string_view kBreaks = " !+,.:;?";
    std::string line = GetLine(at.y);
    TrimRight(line);
    // Without its trailing blanks the line fits. A blank typed behind the text then opens a new
    // line at the left margin, while a cursor inside the text just moves on.
    if (Length(line) <= rightMargin) {
        if (at.x >= Length(line)) {
            ChangeLines(UndoKind::InsertLines, {leftMargin, at.y + 1}, at.y + 1, 0, {TTextLine{}});
            cursor_ = {leftMargin, at.y + 1};
        } else {
            cursor_.x = at.x + 1;
        }
        return;
    }
    // cut ends up just behind a break character at or before the margin. With the margin at 10 and
    // hello world typed up to its d in column 10, cut goes from 10 back to 6: hello stays, world
    // is carried down, and the cursor lands 11 - 6 = 5 columns right of the left margin.
    std::int32_t cut = std::min(rightMargin, Length(line));
    while (cut > 1 && kBreaks.find(line[static_cast<std::size_t>(cut - 1)]) == std::string_view::npos) --cut;
    // With no usable break, or nothing but blanks before it, a cut would gain nothing for the long
    // word, so the line stays whole.
    if (cut <= 1 || IsBlank(std::string_view(line).substr(0, static_cast<std::size_t>(cut)))) {
        cursor_.x = at.x + 1;
        return;
    }
    std::string left = line.substr(0, static_cast<std::size_t>(cut));
    TrimRight(left);
    std::string carried = line.substr(static_cast<std::size_t>(cut));
    const std::int32_t dropped = LeadingBlanks(carried);
    carried.erase(0, static_cast<std::size_t>(dropped));
    if (options.Has(Option::AutoJustify)) JustifyLine(left, rightMargin);
    // The indent gives way when the carried text would otherwise pass the maximum length.
    carried.insert(0, static_cast<std::size_t>(std::min(leftMargin, kMaxLineLength - Length(carried))), kBlank);
    const std::int32_t after = at.x + 1;
    const TPoint cursorAt =
        after > cut ? TPoint{leftMargin + std::max(0, after - cut - dropped), at.y + 1} : TPoint{after, at.y};
    const bool cut_ = lines_.At(at.y).continues;
    ChangeLines(UndoKind::ReplaceBlock, cursorAt, at.y, 1,
                {{ConvertLine(left, false), false}, {ConvertLine(carried, false), cut_}});
    cursor_ = cursorAt;
}

EditRefusal TEditorText::TypeText(std::string_view text) {
    for (const char c : text) {
        if (const EditRefusal refusal = TypeChar(c); refusal != EditRefusal::None) return refusal;
    }
    return EditRefusal::None;
}

void TEditorText::SplitLine() {
    const TPoint at = cursor_;
    // In overwrite mode no line is split: the cursor goes to the start of the next line, which is
    // added when there is none.
    if (!insertMode) {
        if (at.y == lines_.Count() - 1) ChangeLines(UndoKind::InsertLines, {0, at.y + 1}, at.y + 1, 0, {TTextLine{}});
        cursor_ = {0, at.y + 1};
        return;
    }
    std::string line = GetLine(at.y);
    TrimRight(line);
    std::string left = line.substr(0, std::min<std::size_t>(line.size(), static_cast<std::size_t>(at.x)));
    std::string right = at.x < Length(line) ? line.substr(static_cast<std::size_t>(at.x)) : std::string();
    TrimRight(left);
    std::int32_t column = 0;
    if (options.Has(Option::AutoIndent)) {
        const std::int32_t dropped = LeadingBlanks(right);
        right.erase(0, static_cast<std::size_t>(dropped));
        // The new line takes the indent of the part left of the cursor: four blanks and foo bar,
        // split behind foo, give bar indented by 4. When the cursor stands within the indent, left
        // is empty and the whole line's indent is used, so the text keeps its column.
        column = IsBlank(left) ? LeadingBlanks(line) : LeadingBlanks(left);
        if (IsBlank(line)) column = std::min(at.x, column);
        column = std::min(column, kMaxLineLength - Length(right));
        if (!right.empty()) right.insert(0, static_cast<std::size_t>(column), kBlank);
    }
    // The break is a line end of the file, so left does not go on, while right takes over whether
    // the old line did.
    const bool cut = lines_.At(at.y).continues;
    std::vector<TTextLine> made{{ConvertLine(left, false), false}, {ConvertLine(right, false), cut}};
    // Block ends right of the cursor go with the text to the new line.
    for (TPoint* end : {&block.a, &block.b}) {
        if (end->y == at.y && end->x >= at.x && !columnBlock) *end = {end->x - at.x + column, at.y + 1};
    }
    ChangeLines(UndoKind::SplitLine, {column, at.y + 1}, at.y, 1, std::move(made));
    if (block.a.y == at.y + 1 && block.b.y == at.y) block.b.y = at.y + 1;
    cursor_ = {column, at.y + 1};
}

void TEditorText::InsertLineBreak() {
    const TPoint at = cursor_;
    SplitLine();
    cursor_ = at;
}

EditRefusal TEditorText::DeleteBackChar() {
    ResetBlockOnMove();
    const TPoint at = cursor_;
    std::string line = GetLine(at.y);
    if (at.x > 0) {
        // Behind the text there is nothing to erase, so the cursor steps back without an undo
        // record.
        if (at.x > Length(line)) {
            cursor_.x = at.x - 1;
            return EditRefusal::None;
        }
        const bool onText = at.x < Length(line) && line[static_cast<std::size_t>(at.x)] != kBlank;
        // Takes away a whole level of indent when nothing but blanks stand left of the cursor. The
        // search goes up to the nearest line indented less: from column 8, with lines above
        // indented by 8 and then by 4, the text moves to column 4. Without such a line, one
        // character goes as usual.
        if (options.Has(Option::BackUnindent) && (onText || IsBlank(line)) && LeadingBlanks(line) >= at.x && at.y > 0) {
            for (std::int32_t above = at.y - 1; above >= 0; --above) {
                const std::string upper = GetLine(above);
                const std::int32_t indent = LeadingBlanks(upper);
                if (indent >= at.x && indent >= Length(upper)) continue;  // blank over these columns
                if (indent >= at.x) continue;
                line.replace(0, static_cast<std::size_t>(at.x), static_cast<std::size_t>(indent), kBlank);
                ReplaceOneLine(UndoKind::ReplaceLine, {indent, at.y}, at.y, std::move(line));
                cursor_.x = indent;
                return EditRefusal::None;
            }
        }
        if (insertMode) {
            line.erase(static_cast<std::size_t>(at.x - 1), 1);
            MoveColumns(at.y, at.x - 1, -1);
            ReplaceOneLine(UndoKind::BackspaceChars, {at.x - 1, at.y}, at.y, std::move(line));
        } else {
            line[static_cast<std::size_t>(at.x - 1)] = kBlank;
            ReplaceOneLine(UndoKind::OverwriteChars, {at.x - 1, at.y}, at.y, std::move(line));
        }
        cursor_.x = at.x - 1;
        return EditRefusal::None;
    }
    if (at.y == 0 || !insertMode) return EditRefusal::None;
    const std::string previous = GetLine(at.y - 1);
    if (ContinuesAbove(at.y) && !previous.empty()) {
        // Between two pieces of a line there is no line end to remove: the character before it goes.
        cursor_ = {Length(previous), at.y - 1};
        // previous is not empty, so the inner call starts right of column 0 and goes no deeper.
        return DeleteBackChar();
    }
    std::vector<TTextLine> joined = Pieces(previous + line, lines_.At(at.y).continues);
    if (joined.empty()) return EditRefusal::LineTooLong;
    // The joined text may be cut at other columns than before, so the place where the two lines
    // met is worked out anew.
    const TPoint joint = PlaceInPieces(Length(previous), joined.size(), at.y - 1);
    ChangeLines(UndoKind::JoinLines, joint, at.y - 1, 2, std::move(joined));
    cursor_ = joint;
    return EditRefusal::None;
}

EditRefusal TEditorText::DeleteChar() {
    ResetBlockOnMove();
    const TPoint at = cursor_;
    std::string line = GetLine(at.y);
    if (at.x < Length(line)) {
        line.erase(static_cast<std::size_t>(at.x), 1);
        MoveColumns(at.y, at.x, -1);
        ReplaceOneLine(UndoKind::DeleteChars, at, at.y, std::move(line));
        return EditRefusal::None;
    }
    if (at.y >= lines_.Count() - 1) return EditRefusal::None;
    const std::string next = GetLine(at.y + 1);
    if (lines_.At(at.y).continues && at.x == Length(line) && !next.empty()) {
        // Between two pieces of a line there is no line end to remove: the character after it goes.
        cursor_ = {0, at.y + 1};
        const EditRefusal refusal = DeleteChar();
        cursor_ = at;
        return refusal;
    }
    // The next line is drawn up to the cursor's column, so a gap between the text and the cursor
    // is filled with blanks; an empty next line needs none.
    if (!next.empty()) PadTo(line, at.x);
    std::vector<TTextLine> joined = Pieces(line + next, lines_.At(at.y + 1).continues);
    if (joined.empty()) return EditRefusal::LineTooLong;
    ChangeLines(UndoKind::JoinLines, at, at.y, 2, std::move(joined));
    return EditRefusal::None;
}

void TEditorText::DeleteLine() {
    const TPoint at = cursor_;
    if (lines_.Count() == 1 || at.y == lines_.Count() - 1) {
        // The last line is emptied rather than removed, so the text keeps at least one line. When
        // it is empty already, no undo record is made.
        if (!lines_.At(at.y).text.empty()) ReplaceOneLine(UndoKind::ReplaceLine, {0, at.y}, at.y, std::string());
    } else if (ContinuesAbove(at.y) && !lines_.At(at.y).continues) {
        // The last piece of a long line: the piece before it now ends that line.
        TTextLine previous = lines_.At(at.y - 1);
        previous.continues = false;
        TrimRight(previous.text);
        ChangeLines(UndoKind::DeleteLines, {0, at.y}, at.y - 1, 2, {std::move(previous)});
    } else if (!undo_.empty() && redo_.empty() && undo_.back().kind == UndoKind::DeleteLines &&
               undo_.back().line == at.y && undo_.back().afterCount == 0 && undo_.back().id != savedId_) {
        // Deleting one line after another at the same place collects them in one record, which
        // brings the whole run back. A record that stands for the saved text is not added to, so
        // the text can still be undone to that state.
        undo_.back().before.push_back(lines_.At(at.y));
        MoveMarks(at.y, 1, 0);
        lines_.Erase(at.y, 1);
        NoteModified();
    } else {
        ChangeLines(UndoKind::DeleteLines, {0, at.y}, at.y, 1, {});
    }
    cursor_ = {0, at.y};
}

void TEditorText::DeleteToLineEnd() {
    std::string line = GetLine(cursor_.y);
    if (cursor_.x >= Length(line)) return;
    line.resize(static_cast<std::size_t>(cursor_.x));
    ReplaceOneLine(UndoKind::ReplaceLine, cursor_, cursor_.y, std::move(line));
}

void TEditorText::DuplicateLine() {
    TTextLine copy = lines_.At(cursor_.y);
    ChangeLines(UndoKind::DuplicateLine, cursor_, cursor_.y + 1, 0, {std::move(copy)});
}

EditRefusal TEditorText::Tab() {
    ResetBlockOnMove();
    if (!options.Has(Option::TabsAsSpaces)) return TypeChar(kTab);
    const TPoint at = cursor_;
    std::int32_t target = at.x + 1;
    const std::string previous = at.y > 0 ? GetLine(at.y - 1) : std::string();
    // Aims below the next word of the line above: with ab, two blanks and cd there and the cursor
    // in column 0, target runs to 3 and then to 4, the column of cd. Otherwise it is the next
    // multiple of the tab size, so column 3 goes to 8 with a size of 8.
    if (options.Has(Option::SmartTab) && Length(previous) > at.x) {
        while (target < Length(previous) && previous[static_cast<std::size_t>(target - 1)] != kBlank) ++target;
        while (target < Length(previous) && previous[static_cast<std::size_t>(target)] == kBlank) ++target;
    } else {
        while (target % rules.tabSize != 0) ++target;
    }
    target = std::min(target, kMaxLineLength - 1);
    std::string line = GetLine(at.y);
    // Behind the text just the cursor moves; the blanks are filled in when something is typed
    // there.
    if (insertMode && at.x < Length(line)) {
        line.insert(static_cast<std::size_t>(at.x), static_cast<std::size_t>(target - at.x), kBlank);
        if (Length(line) > kMaxLineLength) {
            // As typing does: what follows goes on in a piece of its own.
            CutLine cut = PiecesCutAt(std::move(line), target, lines_.At(at.y).continues, at.y);
            if (cut.lines.empty()) return EditRefusal::LineTooLong;
            ChangeLines(UndoKind::TypeChars, cut.behind, at.y, 1, std::move(cut.lines));
            cursor_ = cut.behind;
            return EditRefusal::None;
        }
        MoveColumns(at.y, at.x, target - at.x);
        ReplaceOneLine(UndoKind::TypeChars, {target, at.y}, at.y, std::move(line));
    } else if (!insertMode && at.x < Length(line)) {
        for (std::int32_t x = at.x; x < std::min(target, Length(line)); ++x) line[static_cast<std::size_t>(x)] = kBlank;
        ReplaceOneLine(UndoKind::OverwriteChars, {target, at.y}, at.y, std::move(line));
    }
    cursor_.x = target;
    return EditRefusal::None;
}

EditRefusal TEditorText::DeleteWordRight() {
    ResetBlockOnMove();
    const std::string line = GetLine(cursor_.y);
    if (cursor_.x >= Length(line)) return DeleteChar();
    std::int32_t end = cursor_.x;
    const auto at = [&](std::int32_t x) { return line[static_cast<std::size_t>(x)]; };
    // Takes a word with the blanks behind it, a run of blanks, or one other character. With foo,
    // two blanks and bar, a call in column 0 leaves bar.
    if (IsWordChar(at(end))) {
        while (end < Length(line) && IsWordChar(at(end))) ++end;
        while (end < Length(line) && at(end) == kBlank) ++end;
    } else if (at(end) == kBlank) {
        while (end < Length(line) && at(end) == kBlank) ++end;
    } else {
        ++end;
    }
    std::string text = line;
    text.erase(static_cast<std::size_t>(cursor_.x), static_cast<std::size_t>(end - cursor_.x));
    MoveColumns(cursor_.y, cursor_.x, cursor_.x - end);
    ReplaceOneLine(UndoKind::DeleteChars, cursor_, cursor_.y, std::move(text));
    return EditRefusal::None;
}

EditRefusal TEditorText::DeleteWordLeft() {
    ResetBlockOnMove();
    const std::string line = GetLine(cursor_.y);
    const std::int32_t x = std::min(cursor_.x, Length(line));
    if (x == 0 ||
        (!IsWordChar(line[static_cast<std::size_t>(x - 1)]) && line[static_cast<std::size_t>(x - 1)] != kBlank)) {
        // The cursor is brought to the end of the text first, or DeleteBackChar would just step
        // one column left.
        if (cursor_.x > Length(line)) cursor_.x = Length(line);
        return DeleteBackChar();
    }
    // Blanks go first and then the word before them: from foo bar and two blanks, with the cursor
    // in column 9, start comes to 4 and foo with one blank is left.
    std::int32_t start = x;
    while (start > 0 && line[static_cast<std::size_t>(start - 1)] == kBlank) --start;
    while (start > 0 && IsWordChar(line[static_cast<std::size_t>(start - 1)])) --start;
    std::string text = line;
    text.erase(static_cast<std::size_t>(start), static_cast<std::size_t>(x - start));
    // The merge test and the undo record read cursor_, so it is held to the text before the change
    // and moved to start after it.
    cursor_.x = x;
    MoveColumns(cursor_.y, start, start - x);
    ReplaceOneLine(UndoKind::BackspaceChars, {start, cursor_.y}, cursor_.y, std::move(text));
    cursor_.x = start;
    return EditRefusal::None;
}

void TEditorText::ChangeLineCase(void (*convert)(std::string&)) {
    std::string line = GetLine(cursor_.y);
    if (IsBlank(line)) return;
    std::string changed = line;
    convert(changed);
    // A conversion that changes nothing leaves no undo record and does not mark the text as
    // modified.
    if (changed != line) ReplaceOneLine(UndoKind::ChangeCase, cursor_, cursor_.y, std::move(changed));
}

void TEditorText::ToggleCharCase() {
    std::string line = GetLine(cursor_.y);
    if (cursor_.x < Length(line)) {
        char& c = line[static_cast<std::size_t>(cursor_.x)];
        const char upper = core::UpCase(c);
        c = upper != c ? upper : core::LowCase(c);
        // ChangeLines is called directly, so a toggled character gets an undo record of its own
        // instead of joining the one before.
        ChangeLines(UndoKind::ChangeCase, {cursor_.x + 1, cursor_.y}, cursor_.y, 1,
                    {StoredLine(cursor_.y, std::move(line), true)});
        ++cursor_.x;
    } else if (cursor_.y < lines_.Count() - 1) {
        cursor_ = {0, cursor_.y + 1};
    }
}

EditRefusal TEditorText::ReplaceText(TPoint at, std::size_t length, std::string_view with, bool partOfAll,
                                     TPoint* after) {
    std::string line = GetLine(at.y);
    if (static_cast<std::size_t>(at.x) > line.size()) return EditRefusal::None;
    // A text found across the pieces of a long line is replaced in all of them.
    std::int32_t pieces = 1;
    // Pieces are added until the text to be replaced lies whole in line; they are then replaced
    // together.
    while (line.size() < at.x + length && lines_.At(at.y + pieces - 1).continues && at.y + pieces < LineCount()) {
        line += GetLine(at.y + pieces++);
    }
    const bool continues = lines_.At(at.y + pieces - 1).continues;
    line.replace(static_cast<std::size_t>(at.x), length, with);
    const std::int32_t end = at.x + static_cast<std::int32_t>(with.size());
    // A line in one piece that still fits keeps its flag. Otherwise the line is cut anew, and if
    // it is too long it also breaks right behind the new text, whose end after hands to the
    // caller.
    CutLine made = Length(line) <= kMaxLineLength && pieces == 1
                       ? CutLine{{StoredLine(at.y, std::move(line), true)}, {end, at.y}}
                       : PiecesCutAt(std::move(line), end, continues, at.y);
    if (made.lines.empty()) return EditRefusal::LineTooLong;
    ChangeLines(partOfAll ? UndoKind::ReplaceAll : UndoKind::ReplaceText, made.behind, at.y, pieces,
                std::move(made.lines));
    if (after) *after = made.behind;
    return EditRefusal::None;
}

// Moves

TPoint TEditorText::Advance(TPoint at, std::int32_t count) const {
    while (at.y + 1 < LineCount() && lines_.At(at.y).continues) {
        const std::int32_t length = Length(GetLine(at.y));
        if (at.x + count <= length) break;
        // What is left in this piece is used up first: with 100 characters in it, 10 steps from
        // column 95 take 5 here and end in column 5 of the next. A move that just reaches the end
        // stays on this piece.
        count -= std::max(0, length - at.x);
        at = {0, at.y + 1};
    }
    return {at.x + count, at.y};
}

bool TEditorText::IsWordChar(char c) {
    // char may be signed, so the ranges are tested on the byte. Whatever they do not exclude
    // counts as part of a word, among it the apostrophe 0x27, the underscore 0x5F and the bytes
    // from 0x7E up.
    const auto byte = static_cast<std::uint8_t>(c);
    if (byte == 0x09 || byte == 0x0A || byte == 0x0C || byte == 0x0D || byte == 0x1A) return false;
    if ((byte >= 0x20 && byte <= 0x26) || (byte >= 0x28 && byte <= 0x2F) || (byte >= 0x3A && byte <= 0x40))
        return false;
    if ((byte >= 0x5B && byte <= 0x5E) || (byte >= 0x7B && byte <= 0x7D)) return false;
    return true;
}

void TEditorText::WordLeft() {
    TPoint at = cursor_;
    for (;;) {
        const std::string line = GetLine(at.y);
        std::int32_t x = std::min(at.x, Length(line));
        if (x > 0) {
            while (x > 0 && !IsWordChar(line[static_cast<std::size_t>(x - 1)])) --x;
            while (x > 0 && IsWordChar(line[static_cast<std::size_t>(x - 1)])) --x;
            // Without a word left of the cursor, x has come to 0 on some other character, and the
            // search goes on from the end of the line above.
            if (x < Length(line) && IsWordChar(line[static_cast<std::size_t>(x)])) {
                SetCursor({x, at.y});
                return;
            }
        }
        if (at.y == 0) {
            SetCursor({0, 0});
            return;
        }
        at = {Length(GetLine(at.y - 1)), at.y - 1};
    }
}

void TEditorText::WordRight() {
    TPoint at = cursor_;
    bool started = true;
    for (;;) {
        const std::string line = GetLine(at.y);
        std::int32_t x = at.x;
        const bool inside = x < Length(line);
        while (x < Length(line) && IsWordChar(line[static_cast<std::size_t>(x)])) ++x;
        while (x < Length(line) && !IsWordChar(line[static_cast<std::size_t>(x)])) ++x;
        // A move that began inside a line's text stops at its end when no further word follows.
        // The next move, starting from that end, goes on through the lines below until it finds a
        // word or the last line.
        if (x < Length(line) || (started && inside) || at.y == lines_.Count() - 1) {
            SetCursor({std::min(x, Length(line)), at.y});
            return;
        }
        started = false;
        at = {0, at.y + 1};
        const std::string next = GetLine(at.y);
        if (!next.empty() && IsWordChar(next[0])) {
            SetCursor(at);
            return;
        }
    }
}

void TEditorText::LineEnd() {
    std::string line = GetLine(cursor_.y);
    TrimRight(line);
    SetCursor({Length(line), cursor_.y});
}

// Undo and redo

bool TEditorText::PlayBack(std::vector<TUndoRecord>& from, std::vector<TUndoRecord>& to, bool undoing) {
    if (from.empty()) return false;
    const TPoint place = Clamped(from.back().pos);
    // When the cursor is elsewhere, this call just takes it to the change and counts as done; the
    // next one undoes it. Records of a replace-all are played at once.
    if (undoing && from.back().kind != UndoKind::ReplaceAll && cursor_ != place) {
        SetCursor(place);  // the first undo shows where the change was
        return true;
    }
    for (;;) {
        // A shortage of memory throws before the text, the records or the marks have changed.
        if (to.size() == to.capacity()) to.reserve(2 * to.size() + 1);
        TUndoRecord& record = from.back();
        const auto beforeCount = static_cast<std::int32_t>(record.before.size());
        // The inverse has to carry the same id, as the test for the saved text below and the one
        // in ChangeLines look for it after records have moved between the lists.
        TUndoRecord inverse = ApplyUndoRecord(record, lines_);
        // The record's lines are in the code page noted with them, so the text must return to it
        // for GetLine to show them rightly.
        codePage = record.codePage;
        MoveMarks(record.line, record.afterCount, beforeCount);
        const TPoint cursor = record.start;
        from.pop_back();
        to.push_back(std::move(inverse));
        cursor_ = Clamped(cursor);
        if (from.empty()) break;
        // Both ways the later record is asked about the earlier one: when undoing, the later is
        // the one just moved; when redoing, it is the next to come.
        const bool chained =
            undoing ? ChainsToPrevious(to.back(), &from.back()) : ChainsToPrevious(from.back(), &to.back());
        if (!chained) break;
    }
    const std::int64_t newest = undo_.empty() ? 0 : undo_.back().id;
    // The text is unmodified when the newest undo record is the one that was newest at saving, and
    // no merge or new edit has given that state up.
    modified_ = !(savedReachable_ && newest == savedId_);
    block.b = block.a;
    blockVisible = false;
    return true;
}

bool TEditorText::Undo() { return PlayBack(undo_, redo_, true); }

bool TEditorText::Redo() { return PlayBack(redo_, undo_, false); }

}  // namespace editor
