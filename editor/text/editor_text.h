#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "app/settings/editor_settings.h"
#include "core/objects/geometry.h"
#include "core/text/code_pages.h"
#include "editor/text/line_list.h"
#include "editor/text/text_file.h"
#include "editor/text/undo.h"

namespace editor {

inline constexpr int kMarkCount = 10;  // mark 0 is the place before the last move, 1 to 9 the bookmarks
inline const core::TPoint kUnsetMark{-1, -1};

// How the editing steps behave, as the setup and QV.INI say. A copy lives in each text.
struct EditingRules {
    bool persistentBlocks = false;
    bool typingReplacesBlock = true;
    bool unlimitUnindent = false;
    int tabSize = 8;
    std::string autoBracketPairs = "()[]{}<>";
    // A line that grows past what a line holds goes on in pieces, which saving joins again; else it is refused.
    bool recombineLongLines = true;

    static EditingRules FromSettings(const app::EditorSettings& settings);
};

// Why a step changed nothing although it was asked to.
enum class EditRefusal : std::uint8_t { None, LineTooLong };

// The text of one editor with its cursor, block, bookmarks and options, every editing step, and undo and redo. It
// knows no view: a window draws it and turns keys into its steps. Lines are stored in the file's code page and handed
// out in cp866. Columns and lines count from 0; the cursor may stand beyond the end of its line.
class TEditorText {
public:
    using Option = app::EditorOption;

    TEditorText();

    // Loading and saving
    void SetLines(TLineList lines);  // a loaded text: no undo, not modified, the cursor at the start
    const TLineList& Lines() const { return lines_; }
    // The text is now as on disk.
    void MarkSaved();
    bool Modified() const { return modified_; }
    void SetModified(bool modified) { modified_ = modified; }

    // Lines in cp866
    std::int32_t LineCount() const { return lines_.Count(); }
    // Between the lines here and those of the file, counted from 1, in which the pieces of a long line are one.
    std::int64_t FileLineOf(std::int32_t index) const { return lines_.FileLineOf(index); }
    std::int32_t IndexOfFileLine(std::int64_t fileLine) const { return lines_.IndexOfFileLine(fileLine); }
    // Whether line `index` goes on a line of the file that the line before it began.
    bool ContinuesAbove(std::int32_t index) const { return index > 0 && lines_.At(index - 1).continues; }
    std::string GetLine(std::int32_t index) const;
    // Replaces `count` lines from `index` on, as one change. Lines that keep their place keep going on into the next
    // where they did; other lines are the file's own, as `ReplaceByFileLines` makes them.
    void ReplaceLines(std::int32_t index, std::int32_t count, const std::vector<std::string>& with);
    // The same with lines of the file, which become pieces where they are too long; the last ends where the replaced
    // lines ended.
    void ReplaceByFileLines(std::int32_t index, std::int32_t count, const std::vector<std::string>& with);
    // Replaces one line as a change of its own, for steps that have no record of their own kind.
    void PutLine(std::int32_t index, std::string_view text, bool trim);
    std::string ConvertLine(std::string_view text, bool toDisplay) const;

    // The cursor
    core::TPoint Cursor() const { return cursor_; }
    // Clamped to the text; mark 0 takes the old place.
    void SetCursor(core::TPoint where);
    core::TPoint Clamped(core::TPoint where) const;

    // Blocks
    bool IsBlockMarked() const;
    bool BlockShown() const { return blockVisible && IsBlockMarked(); }
    std::vector<std::string> GetBlockLines() const;
    // Inserts lines at the cursor; with `mark` they become the block and the change is recorded.
    EditRefusal InsertLines(const std::vector<std::string>& lines, bool mark = true);
    // Removes the block's text; with `moveCursor` the cursor goes to its start.
    EditRefusal DeleteBlock(bool moveCursor);
    void MarkWord();
    void MarkLine();  // the line of the file under the cursor, with every piece of a long line
    void MarkAll();
    // Collapses the block unless blocks are persistent: the cursor keys and the mouse call it.
    void ResetBlockOnMove();

    // Editing steps, at the cursor
    EditRefusal TypeChar(char c);
    EditRefusal TypeText(std::string_view text);
    void SplitLine();
    void InsertLineBreak();  // Enter that leaves the cursor where it was
    EditRefusal DeleteBackChar();
    EditRefusal DeleteChar();
    void DeleteLine();
    void DeleteToLineEnd();
    void DuplicateLine();
    EditRefusal Tab();
    EditRefusal DeleteWordRight();
    EditRefusal DeleteWordLeft();
    void ChangeLineCase(void (*convert)(std::string&));
    void ToggleCharCase();

    // Moves
    // The place `count` characters on from `at`, through the pieces of a long line.
    core::TPoint Advance(core::TPoint at, std::int32_t count) const;
    void WordLeft();
    void WordRight();
    void LineEnd();

    // Puts `with` in the place of `length` characters, as one undo step unless `partOfAll` joins it to the others of a
    // replace-all.
    // `after` gets the place behind the new text.
    EditRefusal ReplaceText(core::TPoint at, std::size_t length, std::string_view with, bool partOfAll,
                            core::TPoint* after = nullptr);

    // Undo and redo; false when there was nothing to do.
    bool CanUndo() const { return !undo_.empty(); }
    bool CanRedo() const { return !redo_.empty(); }
    bool Undo();
    bool Redo();

    static bool IsWordChar(char c);

    core::TRect block;  // a stream block runs from `a` to `b`, `b` excluded
    bool blockVisible = false;
    bool columnBlock = false;
    bool insertMode = true;
    std::array<core::TPoint, kMarkCount> marks;
    host::Flags<Option> options;
    int leftMargin = 0;
    int rightMargin = 78;
    int paragraphIndent = 5;
    LineEndStyle lineEndStyle = LineEndStyle::Undecided;
    core::CodePage codePage = core::CodePage::Dos;
    EditingRules rules;

private:
    // The one road of every change: the lines from `line` on, `count` of them, become `with`.
    void ChangeLines(UndoKind kind, core::TPoint pos, std::int32_t line, std::int32_t count,
                     std::vector<TTextLine> with);
    // Keeps typing in the record of the keystroke before, when that continues it.
    bool MergeWithNewest(UndoKind kind, core::TPoint pos, std::int32_t line);
    void WrapLine(core::TPoint at);
    void ReplaceOneLine(UndoKind kind, core::TPoint pos, std::int32_t line, std::string text);
    TTextLine StoredLine(std::int32_t index, std::string text, bool trim) const;
    // A line of `text` in cp866, whose end is a line end of the file unless it `continues`. A text longer than a line
    // holds becomes pieces; empty when that is refused.
    std::vector<TTextLine> Pieces(std::string text, bool continues) const;
    // The same, cut at column `cut` when it is too long, so that the text before the cut ends a piece: line `line`
    // becomes `lines`, and `behind` is the place after the cut.
    struct CutLine {
        std::vector<TTextLine> lines;
        core::TPoint behind;
    };
    CutLine PiecesCutAt(std::string text, std::int32_t cut, bool continues, std::int32_t line) const;
    // Typing that ran past the last column goes on on a new line, which continues the line typed in.
    void ContinueOnNewLine(core::TPoint at);
    void MoveMarks(std::int32_t line, std::int32_t count, std::int32_t newCount);
    void MoveColumns(std::int32_t line, std::int32_t fromColumn, std::int32_t by);
    bool PlayBack(std::vector<TUndoRecord>& from, std::vector<TUndoRecord>& to, bool undoing);
    void NoteModified();

    TLineList lines_;
    core::TPoint cursor_;
    std::vector<TUndoRecord> undo_;
    std::vector<TUndoRecord> redo_;
    std::int64_t nextId_ = 1;
    std::int64_t savedId_ = 0;  // the newest undo record when the text was as on disk; 0 for none
    bool savedReachable_ = true;
    bool modified_ = false;
};

}  // namespace editor
