/*
 * Turns keys, mouse, commands, pasted text and scroll bar moves into changes of one text, and
 * paints the part of it that the view covers. A key is tried first for line drawing, scrolling and
 * word marking, then looked up in the key table; a match is queued as a command and comes back
 * through HandleEvent to HandleCommand, and what is left moves the cursor or types. The text, its
 * cursor and its block live in text_, while delta_ is the text position shown in the upper left
 * cell, so a cell plus delta_ gives a place in the text. Handlers may move the cursor without
 * scrolling, because drawing pulls delta_ after it. Once an event is handled, the scroll bars, the
 * commands and the picture are refreshed.
 */
#include "editor/edit/editor_view.h"

#include <algorithm>
#include <new>

#include "app/open/open_file.h"
#include "app/open/viewed_file.h"
#include "app/settings/system_settings.h"
#include "core/clipboard/clipboard.h"
#include "core/system/memory.h"
#include "core/text/letter_case.h"
#include "core/time/date_text.h"
#include "editor/edit/editor_indicator.h"
#include "editor/edit/key_table.h"
#include "editor/highlight/line_scanner.h"
#include "editor/text/block_commands.h"
#include "editor/text/box_lines.h"
#include "editor/text/paragraph.h"
#include "resources/app/commands.h"
#include "resources/app/open.h"
#include "resources/editor/common.h"
#include "resources/editor/editor.h"
#include "resources/tui/commands.h"
#include "tui/events/keyboard.h"
#include "tui/program/application.h"
#include "tui/program/desktop.h"
#include "tui/program/message_box.h"
#include "tui/resources/dialogs.h"
#include "tui/settings.h"
#include "tui/views/command_set.h"
#include "tui/views/group.h"
#include "tui/views/scroll_bar.h"

namespace editor {

using namespace core;
using namespace tui;
using app::EditorOption;

namespace {

// Asked anew at each use, so a changed setting counts from the next copy, paste or command update
// on.
bool OutsideClipboardOn() { return app::GetSystemSettings().flags.Has(app::SystemFlag::OutsideClipboard); }

// The enum below counts these entries from 1: kText takes 13 and kKeyword2Colour, entry 12, takes
// 25. A new colour goes at the end of both, or the later ones shift.
constexpr std::uint8_t kEditorPalette[] = {13, 14, 16, 17, 18, 19, 20, 21, 22, 23, 24, 25};

// Entries of that palette.
enum Colour : int {
    kText = 1,
    kBlock = 2,
    kComment = 3,
    kCursorLineText = 4,
    kCursorLineBlock = 5,
    kCursorLineComment = 6,
    kCursorCell = 7,
    kSeparatorColour = 8,
    kStringColour = 9,
    kNumberColour = 10,
    kKeyword1Colour = 11,
    kKeyword2Colour = 12,
};

// Room left to the right of the cursor after a sideways scroll. With 80 columns and the cursor
// reaching column 80, delta_.x becomes 8 and the cursor stands in cell 72, so typing goes on for a
// while before the next scroll.
constexpr int kScrollMargin = 8;
// How far below its target Cmd::GoToLineNumber sends the cursor first, to bring the following
// lines into view.
constexpr std::int32_t kLinesShownAfter = 21;

// Commands that make sense only with a block. UpdateCommands switches them as one set, so a block
// command missing here stays enabled with no block shown and has to check for itself.
const TCommandSet kBlockCommands{Cmd::Cut,
                                 Cmd::Copy,
                                 Cmd::Clear,
                                 Cmd::EditorCopyBlock,
                                 Cmd::EditorMoveBlock,
                                 Cmd::EditorIndentBlock,
                                 Cmd::EditorUnindentBlock,
                                 Cmd::EditorSortBlock,
                                 Cmd::EditorSortBlockDown,
                                 Cmd::EditorUpperBlock,
                                 Cmd::EditorLowerBlock,
                                 Cmd::EditorCapitalBlock,
                                 Cmd::EditorSwapLayoutBlock,
                                 Cmd::EditorCalculateBlock,
                                 Cmd::EditorPrintBlock,
                                 Cmd::EditorWriteBlock,
                                 Cmd::EditorFormatJustify,
                                 Cmd::EditorFormatCenter,
                                 Cmd::EditorFormatLeft,
                                 Cmd::EditorFormatRight};

// Zero is no entry of the palette and means "leave the cell as it is"; DrawLine tests for it.
// Comments are absent because they take a whole attribute that depends on the cursor line, which
// DrawLine picks itself.
int ClassColour(HighlightClass kind) {
    switch (kind) {
        case HighlightClass::Number: return kNumberColour;
        case HighlightClass::String: return kStringColour;
        case HighlightClass::Separator: return kSeparatorColour;
        case HighlightClass::Keyword1: return kKeyword1Colour;
        case HighlightClass::Keyword2: return kKeyword2Colour;
        default: return 0;
    }
}

// Ctrl+Home and friends are the scroll bars' keys elsewhere; here they move the cursor.
struct MoveKey {
    Key key;
    // Works out where the cursor should go without moving it. The result may lie outside the text,
    // as column -1 does for Left at column 0, and MoveCursor hands it to SetCursor as it is.
    TPoint (*target)(const TEditor& editor);
};

TPoint Here(const TEditor& editor) { return editor.Text().Cursor(); }

// Reached by keys that the key table does not match, and by Cmd::EditorMoveUp and its three
// companions, which borrow the arrow entries.
const MoveKey kMoveKeys[] = {
    {Key::Left,
     [](const TEditor& e) {
         return Here(e) + TPoint{-1, 0};
     }},
    {Key::Right,
     [](const TEditor& e) {
         return Here(e) + TPoint{1, 0};
     }},
    {Key::Up,
     [](const TEditor& e) {
         return Here(e) + TPoint{0, -1};
     }},
    {Key::Down,
     [](const TEditor& e) {
         return Here(e) + TPoint{0, 1};
     }},
    {Key::Home,
     [](const TEditor& e) {
         return TPoint{0, Here(e).y};
     }},
    {Key::CtrlPgUp,
     [](const TEditor&) {
         return TPoint{0, 0};
     }},
    {Key::CtrlPgDn,
     [](const TEditor& e) {
         // The place just past the last character of the last line. This counts on the text having
         // at least one line, even when it is empty.
         const std::int32_t last = e.Text().LineCount() - 1;
         return TPoint{static_cast<int>(e.Text().GetLine(last).size()), last};
     }},
};

}  // namespace

TEditor::TEditor(const TRect& bounds, TScrollBar* hScrollBar, TScrollBar* vScrollBar, EditorRole role)
    : TView(bounds), role_(role), hScrollBar_(hScrollBar), vScrollBar_(vScrollBar) {
    growMode = kGrowWithOwner;
    options.Set(Option::Selectable);
    // Broadcasts from the scroll bars and pasted text arrive through HandleEvent as well as keys,
    // mouse and commands.
    eventMask = kAllEvents;
    helpCtx = Help::Editor;
    const app::EditorSettings& settings = app::GetEditorSettings();
    text_.options = settings.options;
    // Held apart from the option because some commands, such as marking whole lines, switch
    // columns off for the block they make while the option stays on. ToggleOption brings the two
    // back in step.
    text_.columnBlock = settings.options.Has(EditorOption::ColumnBlock);
    // Settings out of range are pulled to the nearest bound instead of being refused: a left
    // margin of -3 becomes 0, a right margin of 0 becomes 1.
    text_.leftMargin = std::clamp(settings.leftMargin, 0, kMaxLineLength - 1);
    text_.rightMargin = std::clamp(settings.rightMargin, 1, kMaxLineLength - 1);
    text_.paragraphIndent = std::clamp(settings.paragraphIndent, 0, kMaxLineLength - 1);
    text_.rules = EditingRules::FromSettings(settings);
    ShowCursor();
}

Palette TEditor::GetPalette() const { return kEditorPalette; }

// Drawing

void TEditor::ScrollToCursor() {
    // Changes delta_ only when the cursor lies outside the view, so small moves inside it do not
    // shift the picture.
    const TPoint cursorAt = text_.Cursor();
    delta_.x = std::max(delta_.x, 0);
    delta_.y = std::max(delta_.y, 0);
    if (delta_.x > cursorAt.x) delta_.x = cursorAt.x;
    if (cursorAt.x - delta_.x >= size.x) delta_.x = cursorAt.x - size.x + kScrollMargin;
    if (delta_.y > cursorAt.y) delta_.y = cursorAt.y;
    if (cursorAt.y - delta_.y >= size.y) delta_.y = cursorAt.y - size.y + 1;
    delta_.x = std::max(delta_.x, 0);
}

// Colours go on in layers, each over the one before: text, highlighting, block, ruler, found text
// and last the cursor cell, which therefore shows even inside a block. The order of these steps
// decides what wins. A line past the end of the text gives a row of blanks, so the caller need not
// check.
void TEditor::DrawLine(int row, std::int32_t line, bool showBlock) {
    const TPoint cursorAt = text_.Cursor();
    const bool cursorLine = line == cursorAt.y;
    // A piece of a long line shows as one, in the cursor line's colours, where the cursor is.
    const bool inPieces = line < text_.LineCount() && (text_.Lines().At(line).continues || text_.ContinuesAbove(line));
    const bool ownColours = cursorLine && (text_.options.Has(EditorOption::CursorLineColor) || inPieces);
    const Attr textColour = GetColor(ownColours ? kCursorLineText : kText);
    const Attr blockColour = GetColor(ownColours ? kCursorLineBlock : kBlock);
    TDrawBuffer buffer(textColour);
    if (line < text_.LineCount()) {
        const std::string text = text_.GetLine(line);
        // Keeps substr within the text: a line that ends left of the view has nothing to show, and
        // a start beyond its length would throw.
        if (static_cast<int>(text.size()) > delta_.x) {
            const std::string_view shown = std::string_view(text).substr(static_cast<std::size_t>(delta_.x));
            buffer.MoveStr(0, shown.substr(0, static_cast<std::size_t>(size.x)), textColour);
            if (highlighting_) {
                // The whole line is scanned, not just the part in view, since what a cell is can
                // depend on text to the left of it, such as an opening quote. Hence classes is
                // indexed by text column and the buffer by cell.
                const std::vector<HighlightClass> classes = ScanHighlightLine(text, highlight_);
                for (int x = 0; x < size.x && delta_.x + x < static_cast<int>(classes.size()); ++x) {
                    const HighlightClass kind = classes[static_cast<std::size_t>(delta_.x + x)];
                    if (kind == HighlightClass::Comment) {
                        // A comment brings its own background, so it needs a separate colour for
                        // the cursor line.
                        buffer.MoveAttr(x, GetColor(ownColours ? kCursorLineComment : kComment));
                    } else if (const int colour = ClassColour(kind)) {
                        // Takes only the letter's colour, the low four bits, from the class and
                        // keeps the line's background. Text 0x1E with a class colour of 0x0A gives
                        // 0x1A, so the bar of the cursor line is not broken up.
                        buffer.MoveAttr(x, static_cast<Attr>((textColour & 0xF0) | (GetColor(colour) & 0x0F)));
                    }
                }
            }
        }
    }
    const TRect& block = text_.block;
    if (showBlock && line >= block.a.y && line <= block.b.y) {
        // The block's edges as cells of the view; an edge hidden to the left becomes 0.
        const int start = std::max(0, block.a.x - delta_.x);
        const int end = std::max(0, block.b.x - delta_.x);
        // A column block, or one within a single line, covers the same cells on each of its lines:
        // columns 5 to 9 colour cells 5 to 8, the end being exclusive. Any other block runs from
        // its start to the view's edge on the first line, fills the lines between, and stops at
        // its end on the last.
        if (text_.columnBlock || block.a.y == block.b.y) {
            if (start < end && start < size.x) buffer.MoveAttr(start, blockColour, std::min(end, size.x) - start);
        } else if (line == block.a.y) {
            if (start < size.x) buffer.MoveAttr(start, blockColour, size.x - start);
        } else if (line == block.b.y) {
            // A block of whole lines ends at column 0 of the line after them, so the length here
            // can be 0.
            buffer.MoveAttr(0, blockColour, std::min(end, size.x));
        } else {
            buffer.MoveAttr(0, blockColour, size.x);
        }
    }
    if (rulerShown_ && cursorLine) {
        // Columns counted from the cursor, every tenth marked with its tens digit.
        for (int offset = 0; cursorAt.x - delta_.x + offset < size.x; ++offset) {
            // The cursor's own cell counts as 1. Offset 8 shows 9, offset 9 shows 1 for ten,
            // offset 19 shows 2, and offset 99 shows 0, because the tens digit starts over at a
            // hundred.
            const int count = offset + 1;
            const bool tenth = count % 10 == 0;
            const char digit = static_cast<char>('0' + (tenth ? count / 10 % 10 : count % 10));
            buffer.MoveChar(cursorAt.x - delta_.x + offset, digit, tenth ? blockColour : textColour);
        }
    }
    // The found text may begin or end outside the view, so both ends are clipped. With start at -3
    // and a length of 10, end is 7 and cells 0 to 6 are coloured.
    if (found_ && found_->at.y == line) {
        const int start = found_->at.x - delta_.x;
        const int end = start + static_cast<int>(found_->length);
        if (end > 0 && start < size.x)
            buffer.MoveAttr(std::max(start, 0), blockColour, std::min(end, size.x) - std::max(start, 0));
    }
    if (cursorLine && text_.options.Has(EditorOption::CursorColumnMark)) {
        buffer.MoveAttr(cursorAt.x - delta_.x, GetColor(kCursorCell));
    }
    WriteLine(0, row, size.x, 1, buffer);
}

void TEditor::Draw() {
    // Must come first: the rows and the cursor's cell below are both reckoned from delta_.
    ScrollToCursor();
    const bool showBlock = text_.BlockShown();
    for (int row = 0; row < size.y; ++row) DrawLine(row, delta_.y + row, showBlock);
    const TPoint cursorAt = text_.Cursor();
    SetCursor(cursorAt.x - delta_.x, cursorAt.y - delta_.y);
    // The block shape shows when the option and the insert mode agree: with the option on it means
    // inserting, with it off it means overwriting.
    const bool block = UiSettings().interfaceOptions.Has(InterfaceOption::BlockInsertCursor) == text_.insertMode;
    SetState(State::BlockCursor, block);
    // Both are optional. They are repainted with the text, so they keep up with each change that
    // redraws it.
    if (indicator) indicator->DrawView();
    if (bookmarkBar) bookmarkBar->DrawView();
}

// Scroll bars and commands

void TEditor::UpdateScrollBars() {
    // The bars carry the cursor's position, not the corner of the view. That is why HandleEvent
    // answers a moved bar by moving the cursor.
    const TPoint cursorAt = text_.Cursor();
    if (hScrollBar_) hScrollBar_->SetParams(cursorAt.x, 0, kMaxLineLength, 1, 1);
    // A page on this bar is the height of the view, and the range ends at the index of the last
    // line.
    if (vScrollBar_) vScrollBar_->SetParams(cursorAt.y, 0, text_.LineCount() - 1, size.y, 1);
}

void TEditor::UpdateCommands() {
    // Commands are switched for the whole program, so an editor in the background must not decide
    // for the active one.
    if (!GetState(State::Active)) return;
    EnableCommands(kBlockCommands, text_.BlockShown());
    EnableCommands({Cmd::Undo}, text_.CanUndo());
    EnableCommands({Cmd::Redo}, text_.CanRedo());
    // Paste needs lines in the program's own clipboard or, when the outside one is in use, text
    // there. The outside clipboard is asked only if the first is empty.
    EnableCommands({Cmd::Paste}, !ClipboardLines().empty() || (OutsideClipboardOn() && WinClipboardHasText()));
    // Called on every update, whether or not an option has changed, so the receiver has to bear
    // repeated calls. It may be left unset.
    if (optionsChanged) optionsChanged();
}

void TEditor::SetState(State bit, bool enable) {
    // The base goes first so that the bit is already set when UpdateCommands tests State::Active
    // further down.
    TView::SetState(bit, enable);
    // Draw itself calls SetState for State::BlockCursor. Were that bit to get past this line, the
    // DrawView at the end would call Draw again without end.
    if (bit != State::Active) return;
    for (TScrollBar* bar : {hScrollBar_, vScrollBar_}) {
        if (bar) enable ? bar->Show() : bar->Hide();
    }
    if (enable) {
        // The panels take this number back for themselves when they are active.
        EnableCommands({Cmd::EditorToViewer});
        UpdateCommands();
    } else {
        // Whoever comes next decides about these for itself.
        EnableCommands(kBlockCommands);
        EnableCommands({Cmd::Undo, Cmd::Redo, Cmd::Paste});
    }
    DrawView();
}

void TEditor::ChangeBounds(const TRect& bounds) {
    TView::ChangeBounds(bounds);
    // The page step of the vertical bar is the view's height, so a new size has to reach the bars.
    UpdateScrollBars();
}

// Events

void TEditor::Refuse(EditRefusal refusal) {
    // Speaks up only for a line that would grow too long and passes over other values in silence,
    // EditRefusal::None included. Callers can therefore wrap any editing call in Refuse without
    // testing the result first.
    if (refusal == EditRefusal::LineTooLong) ShowError(Text::LineTooLong);
}

// Called after the cursor has moved, with the place it left. The first marking move fixes that
// place as the anchor and later ones stretch the block from it: from column 5, Shift+Right twice
// gives 5 to 6 and then 5 to 7. mark asks for this without Shift, as the word keys do.
void TEditor::FollowSelection(TPoint before, bool mark) {
    if (mark || ShiftHeld()) {
        if (!selecting_) {
            anchor_ = before;
            selecting_ = true;
            text_.blockVisible = true;
        }
        const TPoint cursorAt = text_.Cursor();
        if (text_.columnBlock) {
            text_.block = {{std::min(anchor_.x, cursorAt.x), std::min(anchor_.y, cursorAt.y)},
                           {std::max(anchor_.x, cursorAt.x), std::max(anchor_.y, cursorAt.y)}};
        } else {
            // In running text the earlier place is the one on the higher line, or further left on
            // the same line. block.a has to be the earlier, since DrawLine takes the lines from
            // a.y to b.y.
            const bool forward = anchor_.y < cursorAt.y || (anchor_.y == cursorAt.y && anchor_.x <= cursorAt.x);
            text_.block = forward ? TRect(anchor_, cursorAt) : TRect(cursorAt, anchor_);
        }
        text_.blockVisible = true;
        return;
    }
    // An unmarked move ends the selection, so the next one with Shift sets a new anchor.
    selecting_ = false;
    text_.ResetBlockOnMove();
}

bool TEditor::MoveCursor(Key key) {
    const auto* move = std::find_if(std::begin(kMoveKeys), std::end(kMoveKeys),
                                    [key](const MoveKey& candidate) { return candidate.key == key; });
    // Tells HandleKey that this is no movement, so it can go on and try the key as a character.
    if (move == std::end(kMoveKeys)) return false;
    const TPoint before = text_.Cursor();
    text_.SetCursor(move->target(*this));
    FollowSelection(before);
    return true;
}

bool TEditor::DrawLineKey(Key key) {
    // With drawing off the arrows are left to ScrollKey, the key table and MoveCursor.
    if (drawing_.mode == LineDrawMode::Off) return false;
    constexpr std::pair<Key, BoxDirection> kDrawKeys[] = {
        {Key::Up, BoxDirection::Up},        {Key::CtrlE, BoxDirection::Up},        {Key::Right, BoxDirection::Right},
        {Key::CtrlD, BoxDirection::Right},  {Key::CtrlRight, BoxDirection::Right}, {Key::Down, BoxDirection::Down},
        {Key::CtrlX, BoxDirection::Down},   {Key::Left, BoxDirection::Left},       {Key::CtrlS, BoxDirection::Left},
        {Key::CtrlLeft, BoxDirection::Left}};
    for (const auto& [drawKey, direction] : kDrawKeys) {
        if (drawKey != key) continue;
        // A copy, so that the mode swapped by the right Shift lasts for this step only. Of its
        // changes only entered is carried back, for the next step to go on from.
        BoxDrawing step = drawing_;
        const bool swap = app::GetEditorSettings().drawRShift && ShiftState().Has(host::Modifier::RightShift);
        if (swap) step.mode = step.mode == LineDrawMode::Single ? LineDrawMode::Double : LineDrawMode::Single;
        // Shift wins when both are held, and with neither the cursor moves without drawing.
        const BoxAction action = ShiftHeld() ? BoxAction::Draw : CtrlHeld() ? BoxAction::Erase : BoxAction::Move;
        DrawBoxLine(text_, step, direction, action);
        drawing_.entered = step.entered;
        return true;
    }
    return false;
}

// Ctrl+, and Ctrl+. mark a word at a time; Ctrl+U jumps to the edge of the word or of the blanks at the cursor.
bool TEditor::WordKey(Key key) {
    const TPoint before = text_.Cursor();
    if (key == Key::CtrlComma || key == Key::CtrlPeriod) {
        // Moves first and marks after, since FollowSelection reads the new cursor; its second
        // argument makes these keys mark although Shift is not held.
        key == Key::CtrlComma ? text_.WordLeft() : text_.WordRight();
        FollowSelection(before, true);
        return true;
    }
    if (key != Key::CtrlU) return false;
    const std::string line = text_.GetLine(before.y);
    int x = before.x;
    // At or past the end of the line there is no character to look at. The key still counts as
    // used.
    if (x >= static_cast<int>(line.size())) return true;
    const auto isWord = [&line](int at) { return TEditorText::IsWordChar(line[static_cast<std::size_t>(at)]); };
    // From a word it goes right to the first character after it, from blanks left to the end of
    // the word before. In "ab  cd" column 0 leads to 2, column 3 back to 2, and column 5 to 6, the
    // end of the line.
    if (isWord(x)) {
        while (x < static_cast<int>(line.size()) && isWord(x)) ++x;
    } else {
        while (x > 0 && !isWord(x - 1)) --x;
    }
    text_.SetCursor({x, before.y});
    FollowSelection(before);
    return true;
}

// Ctrl+Up and Ctrl+Down move the view with the cursor; with Shift they mark to the start or the end of the text.
bool TEditor::ScrollKey(Key key) {
    // With Scroll Lock on, the plain arrows scroll as Ctrl with them does. Shift takes them out of
    // this, so they can still mark.
    const bool up =
        key == Key::CtrlUp || (key == Key::Up && ShiftState().Has(host::Modifier::ScrollLock) && !ShiftHeld());
    const bool down =
        key == Key::CtrlDown || (key == Key::Down && ShiftState().Has(host::Modifier::ScrollLock) && !ShiftHeld());
    if (!up && !down) return false;
    const TPoint at = text_.Cursor();
    // The cursor stays where it is and its whole line is taken in either way: upwards the block
    // ends at that line's end, downwards it begins at its column 0.
    if ((key == Key::CtrlUp || key == Key::CtrlDown) && ShiftHeld()) {
        const std::int32_t last = text_.LineCount() - 1;
        // Lines of different lengths are marked to their ends here, which a rectangle could not
        // do.
        text_.columnBlock = false;
        text_.block = up ? TRect({0, 0}, {static_cast<int>(text_.GetLine(at.y).size()), at.y})
                         : TRect({0, at.y}, {static_cast<int>(text_.GetLine(last).size()), last});
        text_.blockVisible = true;
        selecting_ = false;
        return true;
    }
    const int step = up ? -1 : 1;
    // At either end nothing scrolls, but the key is used up; otherwise it would go on and move the
    // cursor after all.
    if (delta_.y + step < 0 || delta_.y + step >= text_.LineCount()) return true;
    // View and cursor shift by the same step, so the cursor keeps its row on the screen.
    delta_.y += step;
    text_.SetCursor(at + TPoint{0, step});
    return true;
}

// The status line makes commands of its keys before a view sees them; such a key ends the sequence and does its own
// work, so that F10 or F9 after Ctrl+K is not lost.
bool TEditor::NextKeyOfSequence(TEvent& next) {
    // Waits on the spot for the second key and passes over events of other kinds.
    do {
        GetEvent(next);
    } while (next.what != EventKind::KeyDown && next.what != EventKind::Command);
    if (next.what == EventKind::KeyDown) return true;
    // Put back to be handled in the usual way once this handler returns; false tells the caller
    // that there is no second key.
    PutEvent(next);
    return false;
}

// The order of the attempts matters. Line drawing needs the arrows before scrolling and movement
// see them, and the key table comes before plain typing. True means the key is used up, even if it
// did nothing; false leaves the event for others.
bool TEditor::HandleKey(TEvent& event) {
    // With Num Lock on, Alt and the keypad's digits type a character code, and its 6 is not the block's indent.
    if (event.keyCode == Key::AltRight && ShiftState().Has(host::Modifier::NumLock)) return false;
    if (DrawLineKey(event.keyCode)) return true;
    if (ScrollKey(event.keyCode)) return true;
    if (WordKey(event.keyCode)) return true;
    const std::vector<TEditorKeyRecord>& table = EditorKeyTable();
    std::optional<KeyMatch> match;
    if (BeginsSequence(table, event.keyCode)) {
        TEvent next;
        // The first key is spent even if a command came instead of the second.
        if (!NextKeyOfSequence(next)) return true;
        match = MatchKey(table, event.keyCode, next.keyCode);
        if (!match) return true;  // an unknown sequence does nothing
    } else {
        match = MatchKey(table, event.keyCode);
    }
    if (match) {
        // The second key of a sequence goes with the command; a plain key sends it bare, as a menu would.
        if (match->second == 0) {
            // Queued and not run here, so that keys and menus share one way through HandleCommand.
            PutCommand(match->command);
        } else {
            // The step through an unsigned byte keeps a character code above 127 from turning into
            // a negative number. Cmd::EditorPlayMacro reads its macro's name from this value.
            PutCommand(match->command, static_cast<std::int64_t>(static_cast<std::uint8_t>(match->second)));
        }
        return true;
    }
    // Cleared only now, for keys that move or type. Keys that became commands have left above with
    // found_ in place, since Cmd::EditorFindBack still needs it when its command arrives.
    found_.reset();
    if (MoveCursor(event.keyCode)) return true;
    const auto character = static_cast<std::uint8_t>(event.CharCode());
    // Control codes and 0xFF are not typed and stay unhandled. The unsigned type matters: as a
    // signed char, a letter from 0x80 up would be negative and fail the test.
    if (character >= 0x20 && character != 0xFF) {
        Refuse(text_.TypeChar(static_cast<char>(character)));
        // The anchor belongs to the text before the change, so the next marking move has to take a
        // new one.
        selecting_ = false;
        return true;
    }
    return false;
}

// A block too large for the memory that is left is refused, and the clipboard keeps what it held.
bool TEditor::CopyToClipboard(ClipboardCopy copy) {
    try {
        std::vector<std::string> lines = text_.GetBlockLines();
        // Having no block is not a failure: nothing is copied and the clipboard stays as it was.
        if (lines.empty()) return true;
        if (copy == ClipboardCopy::Outside) {
            CollectionToWinClipboard(lines);
        } else {
            CopyLinesToClipboard(lines);
        }
        // Done for each kind of copy, so after ClipboardCopy::Outside too the block can be pasted
        // from here. The list is moved in without being copied again, so lines must not be used
        // after this.
        ClipboardLines() = std::move(lines);
        // Given no lines of its own, it has to follow the assignment above.
        if (copy == ClipboardCopy::Both && OutsideClipboardOn()) CopyClipboardToWindows();
    } catch (const std::bad_alloc&) {
        ShowError(Text::BlockTooLargeForClipboard);
        // Cmd::Cut deletes the block only on true, so a failed copy does not cost the user the
        // text.
        return false;
    }
    return true;
}

namespace {

// A line's record, and what the heap adds to each block.
constexpr std::size_t kLineOverhead = sizeof(TTextLine) + 2 * sizeof(void*);

// Room for what a paste builds: its lines twice, once made and once in the text, and a larger list of lines when the
// one held has no room for those it adds (all but the first join lines already there). Sought first, since the text
// is changed in steps that cannot be taken back halfway.
bool RoomToPaste(const std::vector<std::string>& lines, const TLineList& text) {
    // lines must hold at least one entry, or lines.size() - 1 below would wrap round to a huge
    // number.
    std::size_t bytes = 0;
    for (const std::string& line : lines) bytes += line.size() + kLineOverhead;
    // Asks for the memory as a trial and keeps only the answer. Two lines of 10 characters count
    // as twice 20 plus twice two overheads, and the list of lines has to grow by one.
    return MemAlloc(2 * bytes + text.GrowthBytes(lines.size() - 1)).has_value();
}

}  // namespace

void TEditor::Paste(const std::vector<std::string>& lines) {
    if (lines.empty()) return;
    // Checked before the marked block is deleted, so a refusal leaves the text whole.
    if (!RoomToPaste(lines, text_.Lines())) return ShowError(Text::BlockTooLargeToPaste);
    if (text_.rules.typingReplacesBlock && text_.BlockShown()) {
        // If the old block cannot go, the new lines do not come in either.
        if (const EditRefusal refusal = text_.DeleteBlock(true); refusal != EditRefusal::None) return Refuse(refusal);
    }
    text_.ResetBlockOnMove();
    Refuse(text_.InsertLines(lines));
}

// Refused, with the text as it was, when the memory left cannot hold what the copy builds.
void TEditor::CopyBlockToCursor(bool move) {
    std::vector<std::string> lines;
    try {
        // The lines are taken out before anything changes, because a move deletes the block before
        // inserting them.
        lines = text_.GetBlockLines();
    } catch (const std::bad_alloc&) {
        return ShowError(Text::BlockTooLargeToCopyHere);
    }
    if (!RoomToPaste(lines, text_.Lines())) return ShowError(Text::BlockTooLargeToCopyHere);
    if (move) {
        // A refused deletion ends the move here; going on would leave the block in the text twice.
        if (const EditRefusal refusal = text_.DeleteBlock(false); refusal != EditRefusal::None) return Refuse(refusal);
    }
    Refuse(text_.InsertLines(lines));
}

void TEditor::ToggleOption(EditorOption option) {
    text_.options.Set(option, !text_.options.Has(option));
    // The block in hand changes its kind along with the option, as drawing and marking go by
    // columnBlock.
    if (option == EditorOption::ColumnBlock) text_.columnBlock = text_.options.Has(option);
}

// Returns true when the command is used up; HandleEvent then clears the event and refreshes the
// screen. False lets it travel on to others.
bool TEditor::HandleCommand(CommandId command, const EventInfo& info) {
    TEditorText& t = text_;
    const TPoint cursorAt = t.Cursor();
    // Any command takes the mark off the found text, but its place is kept here:
    // Cmd::EditorFindBack starts from it, and a command that is not the editor's puts it back.
    const std::optional<SearchHit> shown = found_;
    found_.reset();
    switch (command) {
        case Cmd::EditorEnter:
            t.ResetBlockOnMove();
            t.SplitLine();
            break;
        case Cmd::EditorInsertLine: t.InsertLineBreak(); break;
        case Cmd::EditorBackspace: Refuse(t.DeleteBackChar()); break;
        case Cmd::EditorDeleteChar:
            Refuse(t.rules.typingReplacesBlock && t.BlockShown() ? t.DeleteBlock(true) : t.DeleteChar());
            break;
        case Cmd::EditorTab: Refuse(t.Tab()); break;
        case Cmd::EditorDeleteLine:
            t.ResetBlockOnMove();
            t.DeleteLine();
            break;
        case Cmd::EditorDeleteWordRight: Refuse(t.DeleteWordRight()); break;
        case Cmd::EditorDeleteWordLeft: Refuse(t.DeleteWordLeft()); break;
        case Cmd::EditorDeleteToLineEnd: t.DeleteToLineEnd(); break;
        case Cmd::EditorDuplicateLine: t.DuplicateLine(); break;
        case Cmd::EditorWordLeft:
            t.WordLeft();
            // cursorAt was read before the switch, so it is the place the cursor has just left,
            // which is what FollowSelection wants.
            FollowSelection(cursorAt);
            break;
        case Cmd::EditorWordRight:
            t.WordRight();
            FollowSelection(cursorAt);
            break;
        case Cmd::EditorLineEnd:
            t.LineEnd();
            FollowSelection(cursorAt);
            break;
        case Cmd::EditorPageUp:
        case Cmd::EditorPageDown: {
            const int step = command == Cmd::EditorPageUp ? -size.y : size.y;
            // The view and the cursor go by one page together, so the cursor tends to keep its
            // row. With 100 lines the top line is held between 0 and 99.
            delta_.y = std::clamp(delta_.y + step, 0, std::max(0, t.LineCount() - 1));
            t.SetCursor(cursorAt + TPoint{0, step});
            FollowSelection(cursorAt);
            break;
        }
        case Cmd::EditorScrollUp:
        case Cmd::EditorScrollDown: {
            const int step = command == Cmd::EditorScrollUp ? -1 : 1;
            if (delta_.y + step < 0 || delta_.y + step >= t.LineCount()) break;
            delta_.y += step;
            // The cursor is taken along only when the scroll would leave it outside the view. Left
            // there, it would make the next Draw scroll straight back.
            if (cursorAt.y < delta_.y || cursorAt.y >= delta_.y + size.y) t.SetCursor(cursorAt + TPoint{0, step});
            break;
        }
        case Cmd::EditorViewTop:
            t.SetCursor({cursorAt.x, delta_.y});
            FollowSelection(cursorAt);
            break;
        case Cmd::EditorViewBottom:
            t.SetCursor({cursorAt.x, delta_.y + size.y - 1});
            FollowSelection(cursorAt);
            break;
        case Cmd::EditorUpperLine: t.ChangeLineCase(UpStr); break;
        case Cmd::EditorLowerLine: t.ChangeLineCase(LowStr); break;
        case Cmd::EditorCapitalLine: t.ChangeLineCase(Capitalize); break;
        case Cmd::EditorToggleCase: t.ToggleCharCase(); break;
        case Cmd::EditorMarkWord: t.MarkWord(); break;
        case Cmd::EditorMarkLine: t.MarkLine(); break;
        case Cmd::EditorMarkAll: t.MarkAll(); break;
        case Cmd::EditorBlockStart:
            // A corner set by command ends a selection made with Shift. Only this corner changes;
            // the other keeps its place from before.
            selecting_ = false;
            t.block.a = cursorAt;
            t.blockVisible = true;
            break;
        case Cmd::EditorBlockEnd:
            selecting_ = false;
            t.block.b = cursorAt;
            t.blockVisible = true;
            break;
        case Cmd::EditorToBlockStart: t.SetCursor(t.block.a); break;
        case Cmd::EditorToBlockEnd: t.SetCursor(t.block.b); break;
        case Cmd::EditorHideBlock: t.blockVisible = !t.blockVisible; break;
        case Cmd::EditorCopyBlock:
        case Cmd::EditorMoveBlock:
            if (t.BlockShown()) CopyBlockToCursor(command == Cmd::EditorMoveBlock);
            break;
        case Cmd::Copy: CopyToClipboard(ClipboardCopy::Both); break;
        case Cmd::Cut:
            // The deletion depends on the copy having worked, as the clipboard is where the text
            // goes on living.
            if (t.BlockShown() && CopyToClipboard(ClipboardCopy::Both)) Refuse(t.DeleteBlock(true));
            break;
        case Cmd::Clear: Refuse(t.DeleteBlock(true)); break;
        case Cmd::Paste:
            if (OutsideClipboardOn()) PasteFromWindows(true);
            Paste(ClipboardLines());
            break;
        case Cmd::EditorPasteOutside:
            if (WinClipboardToLines(ClipboardLines(), true)) Paste(ClipboardLines());
            break;
        case Cmd::EditorMatchPair: MatchPair(); break;
        case Cmd::EditorSpecialChar:
        case Cmd::AsciiTable: InsertSpecialChar(); break;
        case Cmd::EditorTakeOutside: PasteFromWindows(true); break;
        case Cmd::EditorGiveOutside:
            CopyClipboardToWindows();
            CopyLinesToClipboard(ClipboardLines());
            break;
        case Cmd::EditorBlockToOutside:
            if (t.BlockShown()) CopyToClipboard(ClipboardCopy::Outside);
            break;
        case Cmd::Undo:
            t.Undo();
            // Undoing may change the text around the anchor, so a selection under way is not
            // continued from it.
            selecting_ = false;
            break;
        case Cmd::Redo:
            t.Redo();
            selecting_ = false;
            break;
        case Cmd::EditorToggleInsert: t.insertMode = !t.insertMode; break;
        case Cmd::EditorInsertOn:
        case Cmd::EditorInsertOff: t.insertMode = command == Cmd::EditorInsertOn; break;
        case Cmd::EditorIndentOn:
        case Cmd::EditorIndentOff: t.options.Set(EditorOption::AutoIndent, command == Cmd::EditorIndentOn); break;
        case Cmd::EditorMoveUp:
        case Cmd::EditorMoveDown:
        case Cmd::EditorMoveLeft:
        case Cmd::EditorMoveRight: {
            constexpr std::pair<CommandId, Key> kMoves[] = {{Cmd::EditorMoveUp, Key::Up},
                                                            {Cmd::EditorMoveDown, Key::Down},
                                                            {Cmd::EditorMoveLeft, Key::Left},
                                                            {Cmd::EditorMoveRight, Key::Right}};
            for (const auto& [id, key] : kMoves) {
                // Goes the way of the arrow keys, so these commands also mark when Shift is held.
                if (id == command) MoveCursor(key);
            }
            break;
        }
        case Cmd::EditorToggleBlockKind: ToggleOption(EditorOption::ColumnBlock); break;
        case Cmd::EditorToggleBackUnindent: ToggleOption(EditorOption::BackUnindent); break;
        case Cmd::EditorToggleAutoIndent: ToggleOption(EditorOption::AutoIndent); break;
        case Cmd::EditorToggleBrackets: ToggleOption(EditorOption::AutoBrackets); break;
        case Cmd::EditorToggleHighlighting:
            // DrawLine goes by highlighting_, not by the option; both are set so that they do not
            // drift apart.
            highlighting_ = !highlighting_;
            t.options.Set(EditorOption::Highlighting, highlighting_);
            break;
        case Cmd::EditorToggleCursorLine: ToggleOption(EditorOption::CursorLineColor); break;
        case Cmd::EditorToggleCursorColumn: ToggleOption(EditorOption::CursorColumnMark); break;
        case Cmd::EditorToggleTabsOnSave: ToggleOption(EditorOption::TabsOnSave); break;
        case Cmd::EditorToggleTabsAsBlanks: ToggleOption(EditorOption::TabsAsSpaces); break;
        case Cmd::EditorToggleSmartTab: ToggleOption(EditorOption::SmartTab); break;
        case Cmd::EditorLineEndCrLf:
        case Cmd::EditorLineEndCr:
        case Cmd::EditorLineEndLf:
        case Cmd::EditorLineEndLfCr: {
            constexpr std::pair<CommandId, LineEndStyle> kStyles[] = {{Cmd::EditorLineEndCrLf, LineEndStyle::CrLf},
                                                                      {Cmd::EditorLineEndCr, LineEndStyle::Cr},
                                                                      {Cmd::EditorLineEndLf, LineEndStyle::Lf},
                                                                      {Cmd::EditorLineEndLfCr, LineEndStyle::LfCr}};
            for (const auto& [id, style] : kStyles) {
                // Choosing the style already in use does not mark the text as changed. A real
                // change does, since the saved file would differ although no line has.
                if (id == command && t.lineEndStyle != style) {
                    t.lineEndStyle = style;
                    t.SetModified(true);
                }
            }
            break;
        }
        case Cmd::EditorSaveText:
            // Only a file editor without a name has to ask for one; other roles go to SaveFile
            // even when the name is empty.
            if (fileName_.empty() && role_ == EditorRole::File) {
                SaveFileAs();
            } else {
                SaveFile();
            }
            break;
        case Cmd::EditorSaveTextAs: SaveFileAs(); break;
        case Cmd::EditorLoadText: AskLoadFile(); break;
        case Cmd::EditorIndentBlock: Refuse(IndentBlock(t)); break;
        case Cmd::EditorUnindentBlock: Refuse(UnindentBlock(t)); break;
        case Cmd::EditorSortBlock:
        case Cmd::EditorSortBlockDown:
            if (!t.IsBlockMarked()) break;
            // Shift held with the plain sort command turns it into the descending one.
            if (SortBlock(t, command == Cmd::EditorSortBlockDown || (command == Cmd::EditorSortBlock && ShiftHeld())) ==
                SortRefusal::NotColumnBlock) {
                ShowError(Text::SortNeedsColumns);
            }
            break;
        case Cmd::EditorUpperBlock: ConvertBlockCase(t, BlockCase::Upper); break;
        case Cmd::EditorLowerBlock: ConvertBlockCase(t, BlockCase::Lower); break;
        case Cmd::EditorCapitalBlock: ConvertBlockCase(t, BlockCase::Capitalized); break;
        case Cmd::EditorSwapLayoutBlock: ConvertBlockCase(t, BlockCase::SwapLayout); break;
        case Cmd::EditorCalculateBlock: CalculateBlock(); break;
        case Cmd::EditorGoToLine: {
            Dlg::GoToLineData data{.line = goToLineText_};
            if (LoadedDialog(Dlg::GoToLine).Exec(data) == Cmd::Cancel) break;
            // What was typed is kept for the next time, even if it is no number; Cancel leaves the
            // earlier text.
            goToLineText_ = data.line;
            const auto number = ParseLineNumber(data.line);
            if (number && *number > 0) GoToLine(*number);
            break;
        }
        case Cmd::GoToLineNumber:
            // A line of the file, as the viewer counts them, shown near the top with the lines that follow it.
            if (info.Number() >= 1) {
                // The number counts lines of the file, while a long line is held here in several
                // pieces, so the index has to be looked up.
                const std::int32_t line = t.IndexOfFileLine(info.Number());
                t.SetCursor({cursorAt.x, std::min(line + kLinesShownAfter, t.LineCount() - 1)});
                ScrollToCursor();
                t.SetCursor({cursorAt.x, line});
                ScrollToCursor();
            }
            break;
        case Cmd::EditorToViewer: SwitchToViewer(); return true;
        case Cmd::EditorInsertDate:
        case Cmd::EditorInsertTime: {
            const std::string stamp = command == Cmd::EditorInsertDate ? CurrentDateStr() : CurrentTimeStr();
            if (t.rules.typingReplacesBlock && t.BlockShown()) Refuse(t.DeleteBlock(true));
            t.ResetBlockOnMove();
            // Read after the block is deleted, because the deletion can move the cursor.
            const TPoint start = t.Cursor();
            if (const EditRefusal refusal = t.TypeText(stamp); refusal != EditRefusal::None) {
                Refuse(refusal);
                break;
            }
            // The stamp is marked as a block only if it stayed on one line. Had typing carried the
            // cursor to another line, start might no longer be where the stamp begins.
            if (t.Cursor().y == start.y) {
                t.block = {start, t.Cursor()};
                t.blockVisible = true;
            }
            break;
        }
        case Cmd::EditorPrintText:
        case Cmd::EditorPrintBlock: PrintText(command == Cmd::EditorPrintBlock); break;
        case Cmd::EditorFormatJustify:
        case Cmd::EditorFormatCenter:
        case Cmd::EditorFormatLeft:
        case Cmd::EditorFormatRight:
        case Cmd::EditorLineJustify:
        case Cmd::EditorLineCenter:
        case Cmd::EditorLineLeft:
        case Cmd::EditorLineRight: {
            constexpr std::pair<CommandId, Alignment> kAlignments[] = {
                {Cmd::EditorFormatJustify, Alignment::Justify}, {Cmd::EditorFormatCenter, Alignment::Center},
                {Cmd::EditorFormatLeft, Alignment::Left},       {Cmd::EditorFormatRight, Alignment::Right},
                {Cmd::EditorLineJustify, Alignment::Justify},   {Cmd::EditorLineCenter, Alignment::Center},
                {Cmd::EditorLineLeft, Alignment::Left},         {Cmd::EditorLineRight, Alignment::Right}};
            // Relies on the order of the command numbers: the four EditorLine commands must come
            // after the four EditorFormat ones.
            const bool lineOnly = command >= Cmd::EditorLineJustify;
            if (lineOnly) {
                t.columnBlock = false;
                // The cursor's line is marked as a block so that FormatBlock serves both groups.
                // An empty line gives a block from column 0 to column 0, which is why
                // IsBlockMarked is asked next.
                t.block = {{0, cursorAt.y}, {static_cast<int>(t.GetLine(cursorAt.y).size()), cursorAt.y}};
                t.blockVisible = true;
                if (!t.IsBlockMarked()) break;
            }
            for (const auto& [id, alignment] : kAlignments) {
                if (id == command) FormatBlock(t, alignment);
            }
            break;
        }
        case Cmd::EditorSetMargins: AskMargins(); break;
        case Cmd::EditorPlayMacro: {
            // A key sequence sends the name along as its second key; a menu sends none, so the
            // next key is awaited as the name.
            char name = static_cast<char>(info.Number());
            if (name == 0) {
                // A key that types nothing names no macro: Esc gives up, and the others do their own work, so
                // that F9 after the menu's item still opens the menu.
                TEvent next;
                if (!NextKeyOfSequence(next) || next.keyCode == Key::Esc) return true;
                if (next.CharCode() == 0) {
                    PutEvent(next);
                    return true;
                }
                name = next.CharCode();
            }
            PlayMacro(name);
            return true;
        }
        case Cmd::EditorOpenNameAtCursor: OpenNameUnderCursor(); break;
        case Cmd::EditorReadBlock: ReadBlockFile(); break;
        case Cmd::EditorWriteBlock: WriteBlockFile(); break;
        case Cmd::EditorNextCodePage:
            // Goes round from Dos to Windows, then to Koi8 if the settings allow it, and back to
            // Dos. Only the code page changes here; the lines are not converted.
            switch (t.codePage) {
                case CodePage::Dos: t.codePage = CodePage::Windows; break;
                case CodePage::Windows:
                    t.codePage = app::GetEditorSettings().koi8rKeyMap ? CodePage::Koi8 : CodePage::Dos;
                    break;
                default: t.codePage = CodePage::Dos;
            }
            break;
        case Cmd::EditorLineDrawing:
            // Steps to the next mode and from the last back to the first; the 3 has to match the
            // number of modes. Clearing entered makes the new mode start without a direction from
            // earlier drawing.
            drawing_.mode = static_cast<LineDrawMode>((static_cast<int>(drawing_.mode) + 1) % 3);
            drawing_.entered = BoxDirection::None;
            break;
        case Cmd::EditorFind:
        case Cmd::EditorReplace: FindReplaceDialog(command == Cmd::EditorReplace); break;
        case Cmd::EditorFindAgain:
            // An earlier choice to replace everything must not carry over into a repeated search.
            replaceAll_ = false;
            SearchAndReplace(t.Cursor());
            break;
        case Cmd::EditorFindBack: {
            EditorSearch& search = TheEditorSearch();
            // The direction is turned round for this one search and restored below, so
            // Cmd::EditorFindAgain keeps its own.
            search.backward = !search.backward;
            replaceAll_ = false;
            // Found text that shows is stepped over first.
            TPoint from = t.Cursor();
            // Forwards the search starts one column after the start of the shown hit, so the same
            // one is not found again: a hit at column 10 leads to 11. Backwards it starts at the
            // hit itself.
            if (shown) from = search.backward ? shown->at : shown->at + TPoint{1, 0};
            SearchAndReplace(from);
            search.backward = !search.backward;
            break;
        }
        case Cmd::EditorSaveAll:
            if (t.Modified()) SaveFile();
            return false;  // every editor hears it
        default:
            // The nine commands have consecutive numbers and use slots 1 to 9 of marks, so slot 0
            // is not touched from here.
            if (command >= Cmd::SetBookmark1 && command < Cmd::SetBookmark1 + 9) {
                TPoint& mark = t.marks[static_cast<std::size_t>(command - Cmd::SetBookmark1 + 1)];
                // Only the line is compared: setting a bookmark again on its own line removes it,
                // whatever the column. An unset one, with a negative line, is set without asking,
                // and one on another line moves only after a Yes.
                if (mark.y == cursorAt.y) {
                    mark = kUnsetMark;
                } else if (mark.y < 0 || MessageBoxId(Text::AskMoveBookmark, {}, kConfirmationBox) == Cmd::Yes) {
                    mark = cursorAt;
                }
                break;
            }
            if (command >= Cmd::GoToBookmark1 && command < Cmd::GoToBookmark1 + 9) {
                const TPoint mark = t.marks[static_cast<std::size_t>(command - Cmd::GoToBookmark1 + 1)];
                if (mark.y >= 0) {
                    t.SetCursor(mark);
                    delta_ = {std::max(0, mark.x - size.x / 2), std::max(0, mark.y - size.y / 2)};
                }
                break;
            }
            (void)info;
            // Not the editor's command, so it must leave no trace: the found text is shown again.
            found_ = shown;
            return false;
    }
    return true;
}

// The left button marks a block as it drags, with Ctrl by whole lines; the right one only moves, showing a ruler.
void TEditor::TrackMouse(TEvent& event) {
    if (event.doubleClick) {
        text_.MarkWord();
        return;
    }
    // Ctrl and the button are read once at the press, so letting go of Ctrl halfway does not
    // change the kind of marking.
    const bool lineSelect = CtrlHeld();
    const bool marking = !event.buttons.Has(MouseButton::Right);
    const TPoint before = text_.Cursor();
    text_.SetCursor(MakeLocal(event.where) + delta_);
    if (!ShiftHeld()) {
        text_.ResetBlockOnMove();
        selecting_ = false;
    }
    // With Shift the block grows from where the cursor stood before the click; without it, from
    // the place clicked.
    if (!selecting_) anchor_ = ShiftHeld() ? before : text_.Cursor();
    selecting_ = marking;
    rulerShown_ = !marking;
    do {
        // Held to one cell beyond each edge, so a pointer far below the view moves the cursor one
        // line past the last row, and the view follows by one line at each turn.
        TPoint where = MakeLocal(event.where);
        where.x = std::clamp(where.x, -1, size.x);
        where.y = std::clamp(where.y, -1, size.y);
        text_.SetCursor(where + delta_);
        const TPoint cursorAt = text_.Cursor();
        if (marking && lineSelect) {
            const TPoint first{0, std::min(anchor_.y, cursorAt.y)};
            const std::int32_t lastLine = std::max(anchor_.y, cursorAt.y);
            text_.columnBlock = false;
            text_.block = {first, lastLine + 1 < text_.LineCount()
                                      ? TPoint{0, lastLine + 1}
                                      : TPoint{static_cast<int>(text_.GetLine(lastLine).size()), lastLine}};
            text_.blockVisible = true;
        } else if (marking && cursorAt != anchor_) {
            // Reached only when the cursor is away from the anchor, so a plain click makes no
            // block.
            const bool forward = anchor_.y < cursorAt.y || (anchor_.y == cursorAt.y && anchor_.x <= cursorAt.x);
            text_.block = forward ? TRect(anchor_, cursorAt) : TRect(cursorAt, anchor_);
            if (text_.columnBlock) {
                text_.block = {{std::min(anchor_.x, cursorAt.x), std::min(anchor_.y, cursorAt.y)},
                               {std::max(anchor_.x, cursorAt.x), std::max(anchor_.y, cursorAt.y)}};
            }
            text_.blockVisible = true;
        }
        // The whole drag runs inside one event, so the picture is refreshed here at each turn.
        // Drawing may also change delta_, on which the next turn's position depends.
        DrawView();
    } while (WaitMouseEvent(event, kMouseHeld));
    selecting_ = false;
    rulerShown_ = false;
}

namespace {

// A change that the memory left cannot hold is refused: the text, its undo and its marks stay as they were.
template <class Handle>
bool WithinMemory(const Handle& handle) {
    try {
        return handle();
    } catch (const std::bad_alloc&) {
        ShowError(Text::NoMemoryForChange);
        // Counts as handled, so the event is cleared and no other view acts on it after the
        // message.
        return true;
    }
}

}  // namespace

void TEditor::HandleEvent(TEvent& event) {
    TView::HandleEvent(event);
    const std::int32_t lines = text_.LineCount();
    bool handled = false;
    switch (event.what) {
        case EventKind::KeyDown: handled = WithinMemory([&] { return HandleKey(event); }); break;
        case EventKind::Paste:
            handled = WithinMemory([&] {
                // Begins with one empty line so that back() is valid from the start. "a\r\nb"
                // becomes "a" and "b", and a text ending in a line feed gives an empty last line,
                // which keeps that break.
                std::vector<std::string> pasted{""};
                for (const char c : event.info.Text()) {
                    if (c == '\n') {
                        pasted.emplace_back();
                    } else if (c != '\r') {
                        pasted.back() += c;
                    }
                }
                Paste(pasted);
                // Typing then goes on after the block that shows once the text is in.
                if (text_.BlockShown()) text_.SetCursor(text_.block.b);
                return true;
            });
            break;
        case EventKind::MouseDown:
            TrackMouse(event);
            handled = true;
            break;
        case EventKind::Command:
            handled = WithinMemory([&] { return HandleCommand(event.command, event.info); });
            break;
        case EventKind::Broadcast:
            if (event.command == Cmd::ScrollBarChanged) {
                auto* bar = event.info.View<TScrollBar>();
                if (bar && (bar == hScrollBar_ || bar == vScrollBar_)) {
                    const TPoint cursorAt = text_.Cursor();
                    // Either bar may be missing; the cursor then keeps its own coordinate on that
                    // axis.
                    const TPoint wanted{hScrollBar_ ? hScrollBar_->value : cursorAt.x,
                                        vScrollBar_ ? vScrollBar_->value : cursorAt.y};
                    // UpdateScrollBars sets the bars to the cursor, and their broadcast comes back
                    // here. It finds nothing to change, which ends the round.
                    if (wanted != cursorAt) {
                        text_.SetCursor(wanted);
                        DrawView();
                    }
                }
            } else if (event.command == Cmd::FindEditor && owner) {
                app::AnswerShownFile(event, *owner, {fileName_});
            }
            // Leaves before ClearEvent below, as a broadcast is meant for other views too.
            return;
        default: return;
    }
    // An event left alone is not cleared, so others can still take it.
    if (!handled) return;
    ClearEvent(event);
    if (lines != text_.LineCount() || true) UpdateScrollBars();
    UpdateCommands();
    DrawView();
}

}  // namespace editor
