// The commands of an editor view that work beyond the text's own steps: going to lines and partners, macros, the
// ASCII table, calculating and printing.

#include <algorithm>
#include <limits>

#include "app/directories.h"
#include "app/open/open_file.h"
#include "app/settings/editor_settings.h"
#include "core/text/letter_case.h"
#include "editor/edit/editor_tools.h"
#include "editor/edit/editor_view.h"
#include "editor/edit/key_table.h"
#include "editor/search/line_offsets.h"
#include "editor/text/block_commands.h"
#include "editor/text/spool_file.h"
#include "resources/app/commands.h"
#include "resources/app/run.h"
#include "resources/editor/editor.h"
#include "resources/tui/commands.h"
#include "tui/input/line_tools.h"
#include "tui/program/application.h"
#include "tui/program/desktop.h"
#include "tui/program/message_box.h"
#include "tui/progress/progress_box.h"
#include "tui/resources/dialogs.h"
#include "tui/resources/strings.h"
#include "tui/text/format.h"
#include "tui/views/dialog_data.h"
#include "tui/views/group.h"

namespace editor {

using namespace core;
using namespace tui;

namespace {

constexpr TRect kPrintBoxBounds(1, 1, 30, 10);
constexpr int kPrintBarWidth = 25;
constexpr int kShownNameWidth = 60;
// Must stay above 0, as the progress callback of PrintText divides by it.
constexpr std::size_t kLinesPerShow = 256;  // a long text is not slowed by drawing every line

}  // namespace

// Blanks are skipped wherever they stand, so "1 200" gives 1200. A sign, any other character, a
// text without digits, or a value above 2147483647 gives none. Zero is accepted, and the caller
// must cope with it.
std::optional<std::int64_t> TEditor::ParseLineNumber(std::string_view text) {
    std::int64_t number = 0;
    bool any = false;
    for (const char c : text) {
        if (c == ' ') continue;
        if (c < '0' || c > '9') return std::nullopt;
        number = number * 10 + (c - '0');
        // Checked after each digit, so the number is at most 2147483647 before the next
        // multiplication by 10, and the 64-bit value cannot overflow however long the field is.
        if (number > std::numeric_limits<std::int32_t>::max()) return std::nullopt;
        any = true;
    }
    return any ? std::optional(number) : std::nullopt;
}

// The line shows with the lines that follow it in view.
void TEditor::GoToLine(std::int64_t number) {
    // The number counts lines of the file. The text may hold a long line in several pieces, so the
    // index of the line in the text can be larger, and the view is placed by that index.
    const TPoint cursorAt = text_.Cursor();
    const std::int32_t line = text_.IndexOfFileLine(number);
    if (line >= delta_.y + size.y || line < delta_.y) delta_.y = std::max(0, line - size.y / 2);
    text_.SetCursor({cursorAt.x, line});
}

// A right margin below the left one moves the left one to 0; an indent at or beyond it becomes the left margin.
void TEditor::AskMargins() {
    Dlg::EditorMarginsData data{.left = std::to_string(text_.leftMargin),
                                .right = std::to_string(text_.rightMargin),
                                .indent = std::to_string(text_.paragraphIndent)};
    if (LoadedDialog(Dlg::EditorMargins).Exec(data) == Cmd::Cancel) return;
    // A field that is not a number leaves its margin as it was, and a larger number is cut to
    // kMaxLineLength - 1, which also makes the cast to int fit.
    const auto take = [](const std::string& field, int& value) {
        if (const auto number = ParseLineNumber(field))
            value = static_cast<int>(std::min<std::int64_t>(*number, kMaxLineLength - 1));
    };
    take(data.left, text_.leftMargin);
    take(data.right, text_.rightMargin);
    take(data.indent, text_.paragraphIndent);
    // The order matters: the right margin must be final before the indent is compared with it.
    // From left 10, right 1, indent 4, the left becomes 0, then the right 2, and the indent 4 is
    // now beyond it and becomes 0.
    if (text_.rightMargin < text_.leftMargin) text_.leftMargin = 0;
    text_.rightMargin = std::max(text_.rightMargin, 2);
    if (text_.paragraphIndent >= text_.rightMargin) text_.paragraphIndent = text_.leftMargin;
}

// The viewer takes the editor's place, showing the same lines at the top.
void TEditor::SwitchToViewer() {
    // Valid(Cmd::Close) asks about unsaved changes and returns false when the user cancels or the
    // save fails; the editor then stays. A text without a name has no file that the viewer could
    // open.
    if (fileName_.empty() || !Valid(Cmd::Close)) return;
    // Name, top line and window are held in locals, since they are needed after another window has
    // opened. The top line is a line of the file, not an index of the text, because the offset is
    // looked up in the file on the disk.
    const std::string name = fileName_;
    const std::int64_t topLine = text_.FileLineOf(delta_.y);
    TView* window = owner;
    app::OpenViewer(app::ViewerChoice::BuiltIn, {.path = name});
    // The offset can only be sent once the viewer is open. If the line is not found, the viewer
    // stays where it opened.
    if (const std::optional<std::int64_t> offset = FindLineOffset(name, topLine); offset && Application()) {
        SendCommand(Application(), Cmd::ScrollBarChanged, *offset);
    }
    // The close comes last, as it may end this editor; no member is used after it.
    if (window) SendCommand(window, Cmd::Close);
}

// Prints either the marked block or the whole text. The lines are gathered first, so that the
// question can name their number and the spool file is written from a fixed copy.
void TEditor::PrintText(bool blockOnly) {
    std::vector<std::string> lines;
    if (blockOnly) {
        lines = text_.GetBlockLines();
        if (lines.empty()) return;
    } else {
        // The pieces of a long line print as the one line that the file has.
        for (std::int32_t index = 0; index < text_.LineCount(); ++index) {
            // The first line of a text must never count as a continuation, since lines.back()
            // needs a line to add to.
            if (text_.ContinuesAbove(index)) {
                lines.back() += text_.Lines().At(index).text;
            } else {
                lines.push_back(text_.Lines().At(index).text);
            }
        }
    }
    if (MessageBoxId(Text::AskPrintLines, {static_cast<std::int64_t>(lines.size())}, kConfirmationBox) != Cmd::Yes) {
        return;
    }
    TProgressBox box(kPrintBoxBounds, GetString(Text::PrintingTitle));
    box.Open();
    box.SetLine(0, GetString(Text::WritingSpoolFile));
    // Returning false stops the writing. Cancel is looked at on every call, but the box is drawn
    // only at each 256th line and at the last: of 600 lines, the calls with 0, 256, 512 and 599
    // draw, showing 1, 257, 513 and 600.
    const SpoolProgress progress = [&box](std::size_t written, std::size_t total) {
        if (written % kLinesPerShow != 0 && written + 1 != total) return !box.CheckCancel();
        box.SetBar(1, static_cast<std::int64_t>(written) + 1, static_cast<std::int64_t>(total), kPrintBarWidth);
        box.SetLine(2, FormatStr(GetString(Text::PrintingLineOf),
                                 {static_cast<std::int64_t>(written) + 1, static_cast<std::int64_t>(total)}));
        return !box.CheckCancel();
    };
    const host::Result<std::string> spool = WriteSpoolFile(app::TempDirectory(), lines, !blockOnly, progress);
    box.Hide();
    // Three outcomes come back: an error, an empty name after a cancel, or the name of the
    // finished file. Only the last reaches the print command. An error brings no file name, so the
    // message shows the pattern instead.
    if (!spool) {
        MessageBoxId(Text::CannotCreateFile, {FitName(app::TempDirectory() + "$QV????$.PRN", kShownNameWidth)},
                     kErrorBox);
        return;
    }
    if (spool->empty()) return;  // stopped: nothing goes to the printer
    SendCommand(Application(), Cmd::PrintFile, *spool);
}

// Adds up the values of the block's expressions and hands the formatted sum to the clipboard. If
// "x" cannot be evaluated, the expressions "2", "x", "3" give 5 in a column block, but nothing at
// all in a block of lines.
void TEditor::CalculateBlock() {
    const auto& evaluate = EditorTools().evaluate;
    if (!evaluate || !text_.IsBlockMarked()) return;
    // Kept optional to tell "nothing was evaluated" from a sum of 0: a block of lines with only
    // empty expressions must not touch the clipboard.
    std::optional<long double> result;
    for (const std::string& expression : BlockExpressions(text_)) {
        if (expression.empty()) continue;
        if (const std::optional<long double> value = evaluate(expression)) {
            result = result.value_or(0) + *value;
        } else if (!text_.columnBlock) {
            return;
        }
    }
    // A column block always yields a result, so a column without one usable number counts as 0.
    if (!result && text_.columnBlock) result = 0;
    if (result) SendCommand(Application(), Cmd::SetClipboardLine, FormatBlockResult(*result));
}

// The ASCII table types its character and, for "again", is shown once more where it was left.
void TEditor::InsertSpecialChar() {
    TLineTools& tools = LineTools();
    const std::unique_ptr<TView> table = tools.newAsciiTable ? tools.newAsciiTable() : nullptr;
    TDesktop* desktop = Desktop();
    // The table is a local view, run modally by the loop below, so without a desktop to run it on
    // there is nothing to do.
    if (!table || !desktop || !FitsOrSaysWhyNot(*table, *desktop)) return;
    DialogData preset;
    preset.AddNumber(tools.lastCharacter);
    table->SetData(preset);
    // Yes types the character and shows the table again, Ok types it and ends, and any other
    // answer ends without typing.
    for (CommandId answer = Cmd::Yes; answer == Cmd::Yes;) {
        // A remembered place is used only while it still lies on the desktop, which may have
        // become smaller since. Centring is switched off first so that the place counts.
        if (tools.asciiTableOrigin && desktop->GetExtent().Contains(*tools.asciiTableOrigin)) {
            table->options.Clear(kCentered);
            table->MoveTo(tools.asciiTableOrigin->x, tools.asciiTableOrigin->y);
        }
        answer = desktop->ExecView(*table);
        DialogData chosen;
        table->GetData(chosen);
        // Character and place are remembered whatever the answer was, so even a cancelled table
        // opens next time as it was left.
        tools.lastCharacter = static_cast<int>(chosen.TakeNumber());
        tools.asciiTableOrigin = table->origin;
        if (answer == Cmd::Ok || answer == Cmd::Yes) {
            Refuse(text_.TypeChar(static_cast<char>(tools.lastCharacter)));
            DrawView();
        }
    }
    if (owner) owner->Select();
}

// begin, case or asm and their end, repeat and until, if and then: the partner of the word at the cursor, counting the
// pairs between them.
void TEditor::MatchKeywordPair() {
    struct Pair {
        std::string_view openers;
        std::string_view closers;
    };
    // The semicolons around each word make the search below match whole words only: ";CAS;" is not
    // found in ";BEGIN;CASE;ASM;", though "CAS" alone would be.
    constexpr Pair kPairs[] = {{";BEGIN;CASE;ASM;", ";END;"}, {";REPEAT;", ";UNTIL;"}, {";IF;", ";THEN;"}};
    const auto inList = [](std::string_view list, const std::string& word) {
        return !word.empty() && list.find(";" + word + ";") != std::string_view::npos;
    };
    const TPoint at = text_.Cursor();
    const std::string line = text_.GetLine(at.y);
    // The cursor may stand beyond the end of the line, so it is held to the line's length first.
    // The walk to the left looks at the character before, so a cursor just behind a word still
    // takes that word: on the ";" of "end;" it finds "end".
    std::int32_t start = std::min(at.x, static_cast<std::int32_t>(line.size()));
    while (start > 0 && TEditorText::IsWordChar(line[static_cast<std::size_t>(start - 1)])) --start;
    std::int32_t end = start;
    while (end < static_cast<std::int32_t>(line.size()) &&
           TEditorText::IsWordChar(line[static_cast<std::size_t>(end)])) {
        ++end;
    }
    const std::string word =
        UpStrCopy(line.substr(static_cast<std::size_t>(start), static_cast<std::size_t>(end - start)));
    for (const Pair& pair : kPairs) {
        // An opener searches down the text and a closer up. "own" then holds the words that nest
        // deeper, "other" those that may be the partner.
        const bool forward = inList(pair.openers, word);
        if (!forward && !inList(pair.closers, word)) continue;
        const std::string_view own = forward ? pair.openers : pair.closers;
        const std::string_view other = forward ? pair.closers : pair.openers;
        // The words of the text in the direction of the search, starting beside the word at the cursor.
        std::vector<std::pair<TPoint, std::string>> words;
        // Pairs still open, the word at the cursor included. From the first word of "begin begin
        // end end" the depth goes 2, 1, 0, so the last word is the partner.
        int depth = 1;
        // FastSearchDeep lines on, the user is asked once whether a partner that far is worth the wait.
        std::int32_t budget = app::GetEditorSettings().fastSearchDeep;
        for (std::int32_t y = at.y; y >= 0 && y < text_.LineCount(); y += forward ? 1 : -1) {
            // A setting of 0 never asks. With 3, the question comes on the third line away from
            // the cursor; the budget is then 0, which also keeps it from being asked again.
            if (y != at.y && budget != 0 && --budget == 0 && !Confirm(Text::KeywordFarAway)) return;
            const std::string text = text_.GetLine(y);
            words.clear();
            for (std::size_t x = 0; x < text.size();) {
                if (!TEditorText::IsWordChar(text[x])) {
                    ++x;
                    continue;
                }
                std::size_t after = x;
                while (after < text.size() && TEditorText::IsWordChar(text[after])) ++after;
                // On the cursor's own line only the words on the searched side count; the word at
                // the cursor is already in the starting depth and must not be counted twice.
                const bool beside =
                    y != at.y || (forward ? static_cast<std::int32_t>(x) >= end : static_cast<std::int32_t>(x) < start);
                if (beside) words.push_back({{static_cast<int>(x), y}, UpStrCopy(text.substr(x, after - x))});
                x = after;
            }
            // The words were gathered from left to right. A search upwards has to meet the nearest
            // one first, or pairs within one line would be counted in the wrong order.
            if (!forward) std::reverse(words.begin(), words.end());
            for (const auto& [place, found] : words) {
                if (inList(own, found)) ++depth;
                if (inList(other, found) && --depth == 0) {
                    text_.SetCursor(place);
                    return;
                }
            }
        }
        // The word belongs to this pair alone, so the other pairs need no look. The cursor stays
        // where it was if the text ended without a partner.
        return;
    }
}

// The partner of the bracket at the cursor, counting the pairs between them.
void TEditor::MatchPair() {
    constexpr std::string_view kOpening = "(<[{";
    constexpr std::string_view kClosing = ")>]}";
    const TPoint at = text_.Cursor();
    const std::string line = text_.GetLine(at.y);
    if (at.x >= static_cast<int>(line.size())) return;
    const char c = line[static_cast<std::size_t>(at.x)];
    const std::size_t open = kOpening.find(c);
    const std::size_t close = kClosing.find(c);
    // A character that is no bracket may be part of a keyword, so the search by words takes over.
    if (open == std::string_view::npos && close == std::string_view::npos) return MatchKeywordPair();
    const bool forward = open != std::string_view::npos;
    const char own = c;
    // Opening and closing brackets stand at the same index in both strings, which is what joins
    // them; a new kind must be added to both at the same place.
    const char other = forward ? kClosing[open] : kOpening[close];
    int depth = 1;
    TPoint place = at;
    std::string text = line;
    for (;;) {
        if (forward) {
            // Steps one character on, and passes to the next line as long as the place is beyond
            // the current one. An empty line fails the test again at column 0 and is skipped.
            for (++place.x; place.x >= static_cast<int>(text.size()); place.x = 0) {
                if (++place.y >= text_.LineCount()) return;
                text = text_.GetLine(place.y);
            }
        } else {
            // The same walk backwards: an empty line gives column -1, so the loop goes on to the
            // line above it.
            for (--place.x; place.x < 0; place.x = static_cast<int>(text.size()) - 1) {
                if (--place.y < 0) return;
                text = text_.GetLine(place.y);
            }
        }
        const char here = text[static_cast<std::size_t>(place.x)];
        // Only brackets of the same kind are counted. From the "(" of "([)]" the partner is the
        // ")" in column 2, whatever the square brackets do.
        if (here == own) ++depth;
        if (here == other && --depth == 0) {
            text_.SetCursor(place);
            return;
        }
    }
}

// Each character goes where a typed one would; a Ctrl sequence of the key table takes the character after it.
void TEditor::PlayKeys(std::string_view keys) {
    const std::vector<TEditorKeyRecord>& table = EditorKeyTable();
    for (std::size_t index = 0; index < keys.size(); ++index) {
        const Key key = host::MakeKey(0, keys[index]);
        std::optional<KeyMatch> match;
        // A character that begins a sequence is matched alone if it is the last one. Otherwise the
        // inner ++index moves the loop past the second character too, and keys[index] below means
        // that second one.
        if (BeginsSequence(table, key) && index + 1 < keys.size()) {
            match = MatchKey(table, key, host::MakeKey(0, keys[++index]));
        } else {
            match = MatchKey(table, key);
        }
        if (match) {
            // Codes below 0x20 and 0xFF that match no command are dropped rather than typed into
            // the text.
            SendCommand(owner ? static_cast<TView*>(owner) : this, match->command);
        } else if (static_cast<std::uint8_t>(keys[index]) >= 0x20 && static_cast<std::uint8_t>(keys[index]) != 0xFF) {
            Refuse(text_.TypeChar(keys[index]));
        }
    }
}

// A copy plays, so that a step that loads another file or closes the window takes nothing from under it; the play
// stops when the editor is gone.
void TEditor::PlayMacro(char name) {
    // A control code stands for its letter: code 1 becomes 65, "A".
    if (static_cast<std::uint8_t>(name) < 0x20) name = static_cast<char>(name + 64);
    // Only macros with a name of one character can be played here, in either case; of two with the
    // same name the first one wins.
    const auto found = std::find_if(macros_.begin(), macros_.end(), [name](const TEditorMacro& macro) {
        return macro.name.size() == 1 && UpCase(macro.name[0]) == UpCase(name);
    });
    if (found == macros_.end()) return;
    const TEditorMacro macro = *found;
    const auto life = Life();
    TView* window = owner ? static_cast<TView*>(owner) : this;
    for (const MacroStep& step : macro.steps) {
        if (life.expired()) return;
        if (const auto* command = std::get_if<MacroCommand>(&step)) {
            // A count of 0 or less plays once. The life is tested before each repeat, as the
            // command just sent may have closed the editor.
            for (int time = 0; time < std::max(1, command->count) && !life.expired(); ++time) {
                SendCommand(window, static_cast<CommandId>(command->command));
            }
        } else if (const auto* place = std::get_if<MacroGoto>(&step)) {
            // A negative coordinate keeps the cursor's own: x -1 with y 0 goes to the first line
            // in the same column.
            const TPoint cursorAt = text_.Cursor();
            text_.SetCursor({place->x < 0 ? cursorAt.x : place->x, place->y < 0 ? cursorAt.y : place->y});
        } else if (const auto* mark = std::get_if<MacroMark>(&step)) {
            // The bookmark number is used as an index directly, so a step must carry one that the
            // marks array has.
            TPoint& bookmark = text_.marks[static_cast<std::size_t>(mark->bookmark)];
            if (mark->store) {
                bookmark = text_.Cursor();
            } else {
                text_.SetCursor({std::max(0, bookmark.x), std::max(0, bookmark.y)});
            }
        } else if (const auto* typed = std::get_if<MacroText>(&step)) {
            for (int time = 0; time < std::max(1, typed->count) && !life.expired(); ++time) PlayKeys(typed->text);
        }
    }
    // The last step may have ended the editor, so this test must come before any member is touched
    // again.
    if (life.expired()) return;
    UpdateScrollBars();
    UpdateCommands();
    DrawView();
}

}  // namespace editor
