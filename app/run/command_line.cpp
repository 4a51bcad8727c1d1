/*
 * Edits and draws a one-line DOS-style prompt, keeps the command history in step and turns keys
 * into commands for the rest of the program. Events enter at `HandleEvent`, which passes commands
 * and broadcasts to `HandleCommand`, clicks to `HandleMouse`, and the keys that `TakesKey` accepts
 * to `HandleKey`. Edits change `line_` and `curPos_`; `Draw` then brings the cursor and the scroll
 * offset back into range. Enter only posts a command, so the line is not run here. `prompt_`
 * carries the decoration of the current style, and a non-empty `savedPrompt_` means that it is
 * shortened to its drive.
 */
#include "app/run/command_line.h"

#include <algorithm>

#include "app/desktop/whole_user_screen.h"
#include "app/history/histories.h"
#include "app/run/hand_over.h"
#include "core/files/files.h"
#include "core/screen/screen.h"
#include "core/system/system_info.h"
#include "host/terminal/terminal.h"
#include "resources/app/commands.h"
#include "resources/app/run.h"
#include "resources/tui/commands.h"
#include "tui/events/keyboard.h"
#include "tui/program/desktop.h"
#include "tui/program/message_box.h"
#include "tui/program/program.h"
#include "tui/settings.h"
#include "tui/text/format.h"
#include "tui/views/dialog_data.h"
#include "tui/views/group.h"

namespace app {
namespace {

using namespace core;
using namespace tui;

// The colours of a DOS prompt, whatever the palette.
constexpr Attr kLineAttr = 0x07;
constexpr Attr kPromptAttr = 0x0F;
constexpr std::string_view kSeparators = " +,./:;<>@[\\]|";
// The length of "C:\". A path no longer than this keeps its backslash in `ReadPrompt`.
constexpr std::size_t kDriveAndRoot = 3;
// A click here shortens the prompt to its drive.
constexpr int kDriveColumns = 2;

bool IsSeparator(char c) { return kSeparators.find(c) != std::string_view::npos; }

bool IsOpening(char c) { return c == '(' || c == '[' || c == '{'; }

std::string Decorated(std::string_view path, PromptStyle style) {
    const std::string text(path);
    switch (style) {
        case PromptStyle::FullScreenSession: return '[' + text + ']';
        case PromptStyle::WindowedSession: return '(' + text + ')';
        case PromptStyle::Timed: return '{' + text + '}';
        case PromptStyle::Plain: break;
    }
    return text + '>';
}

// Takes off whatever `Decorated` put on, without being told the style: "[C:\DOS]" and "C:\DOS>"
// both give "C:\DOS". An opening bracket implies a closing one, so both ends go at once.
std::string Undecorated(std::string_view prompt) {
    if (!prompt.empty() && IsOpening(prompt.front())) return std::string(prompt.substr(1, prompt.size() - 2));
    if (!prompt.empty() && prompt.back() == '>') prompt.remove_suffix(1);
    return std::string(prompt);
}

// The styles 1 and 2 run commands in sessions of their own, which only some hosts have.
PromptStyle NextStyle(PromptStyle style, bool backwards) {
    constexpr int kStyles = 4;
    const bool sessions = SystemInfo().os2Sessions;
    int value = static_cast<int>(style);
    do {
        // Going back adds 3 modulo 4, which keeps the value from turning negative. Without
        // sessions the loop steps over 1 and 2, so the prompt alternates between Plain (0) and
        // Timed (3).
        value = (value + (backwards ? kStyles - 1 : 1)) % kStyles;
    } while (!sessions && (value == 1 || value == 2));
    return static_cast<PromptStyle>(value);
}

// Skips the separators before the cursor, then the word before them. In "copy a.txt" the cursor
// goes from 10 to 7, the start of "txt", and from there to 5, the start of "a".
int WordLeft(std::string_view line, int pos) {
    while (pos > 0 && IsSeparator(line[static_cast<std::size_t>(pos) - 1])) --pos;
    while (pos > 0 && !IsSeparator(line[static_cast<std::size_t>(pos) - 1])) --pos;
    return pos;
}

// A word, and then the separators before it; after a separator only the separators.
int DeleteWordStart(std::string_view line, int pos) {
    while (pos > 0 && !IsSeparator(line[static_cast<std::size_t>(pos) - 1])) --pos;
    while (pos > 0 && IsSeparator(line[static_cast<std::size_t>(pos) - 1])) --pos;
    // In "copy a.txt" with the cursor at 10 this gives 6, so ".txt" goes and "copy a" stays. With
    // the cursor at 5, just after the blank, it gives 4 and only the blank goes.
    return pos;
}

// Stops at the start of the next word, not at the end of this one: in "copy a.txt" it goes from 0
// to 5. With no word left it gives the line's length.
int WordRight(std::string_view line, int pos) {
    const int length = static_cast<int>(line.size());
    while (pos < length && !IsSeparator(line[static_cast<std::size_t>(pos)])) ++pos;
    while (pos < length && IsSeparator(line[static_cast<std::size_t>(pos)])) ++pos;
    return pos;
}

// Keys that stand for others, as on a DOS prompt.
Key Canonical(Key key) {
    switch (key) {
        case Key::CtrlA: return Key::CtrlLeft;
        case Key::CtrlF: return Key::CtrlRight;
        case Key::CtrlJ: return Key::Enter;
        case Key::CtrlV: return Key::Ins;
        case Key::CtrlE: return Key::Up;
        case Key::CtrlX: return Key::Down;
        case Key::CtrlS: return Key::Left;
        case Key::CtrlD: return Key::Right;
        case Key::CtrlHome: return Key::Home;
        case Key::CtrlEnd: return Key::End;
        default: return key;
    }
}

// True for a backslash followed by digits alone, at least one of them: "\2024" passes, while "\"
// and "\20a" do not.
bool IsGuardedNumber(std::string_view word) {
    return word.size() > 1 && word.front() == '\\' &&
           std::all_of(word.begin() + 1, word.end(), [](char c) { return c >= '0' && c <= '9'; });
}

}  // namespace

TCommandLine::TCommandLine(const TRect& bounds) : TView(bounds) {
    eventMask = kAllEvents;
    options.Set(Option::FirstClick);
    // Lets the line see keys after the focused view has had its turn, so it gets only what that
    // view left.
    options.Set(Option::PostProcess);
    dragMode = Drag::Move;
    growMode = {Grow::Top, Grow::Right, Grow::Bottom};
    ReadPrompt();
}

// The cast also gives null when there is no command line, so callers have one check to make.
TCommandLine* TheCommandLine() { return dynamic_cast<TCommandLine*>(CommandLine()); }

// As the drive spells its names now, which changes when its long names are switched off or on.
void TCommandLine::ReadPrompt() {
    std::string path = GetLongName(GetDirEx());
    // "C:\DOS\" becomes "C:\DOS", but "C:\" stays whole, since without its backslash it would no
    // longer mean the root.
    if (path.size() > kDriveAndRoot && (path.back() == '\\' || path.back() == '/')) path.pop_back();
    directory_ = std::move(path);
    // A new directory ends the shortened state. A prompt saved before would otherwise bring back
    // the old path on the next restore.
    savedPrompt_.clear();
    prompt_ = directory_;
    Decorate();
}

// Strips the old decoration before adding the new one, so it may be called repeatedly without
// brackets piling up: "[C:\DOS]" turns into "{C:\DOS}", not "{[C:\DOS]}".
void TCommandLine::Decorate() { prompt_ = Decorated(Undecorated(prompt_), style_); }

void TCommandLine::SetStyle(PromptStyle style) {
    style_ = style;
    Decorate();
    // The hidden full prompt changes style too, so that it matches when it is restored.
    if (!savedPrompt_.empty()) savedPrompt_ = Decorated(Undecorated(savedPrompt_), style_);
    DrawView();
}

// `savedPrompt_` doubles as the flag for the shortened state. Asking for the state that already
// holds does nothing, and Toggle goes to the other one.
void TCommandLine::TogglePromptDrive(DriveOnly mode) {
    if (!savedPrompt_.empty()) {
        if (mode == DriveOnly::Shorten) return;
        prompt_ = std::move(savedPrompt_);
        // A moved-from string may still hold text, and any text here would mean that the prompt is
        // still shortened.
        savedPrompt_.clear();
    } else {
        if (mode == DriveOnly::Restore) return;
        savedPrompt_ = prompt_;
        // Skips an opening bracket so that the two characters taken are the drive: "[C:\DOS]"
        // gives "C:", which `Decorate` turns into "[C:]".
        const std::size_t from = !prompt_.empty() && IsOpening(prompt_.front()) ? 1 : 0;
        prompt_ = prompt_.substr(from, kDriveColumns);
    }
    Decorate();
    DrawView();
}

// `Draw`, `Browse` and `HandleMouse` all measure from this width, so clicks land on the column
// where the text was drawn.
int TCommandLine::PromptWidth() const { return std::min(static_cast<int>(prompt_.size()), kMaxPromptWidth); }

void TCommandLine::Draw() {
    TDrawBuffer row(kLineAttr);
    std::string shown = prompt_;
    if (static_cast<int>(shown.size()) > kMaxPromptWidth) {
        // A prompt that is too long is fitted without its decoration, one column short of the
        // limit. The closing character goes on last, after the cut, so that the style still shows
        // however the path was shortened.
        const char closing = shown.back();
        shown = FitName(Undecorated(shown), kMaxPromptWidth - 1);
        if (!shown.empty() && IsOpening(shown.front())) shown.erase(0, 1);
        shown = (IsOpening(prompt_.front()) ? std::string(1, prompt_.front()) : "") + shown;
        shown = shown.substr(0, kMaxPromptWidth - 1) + closing;
    }
    const int promptWidth = PromptWidth();
    row.MoveStr(0, shown, kPromptAttr);

    const int length = static_cast<int>(line_.size());
    // The other methods may leave the cursor past the end, as a click to the right of the text
    // does. It is put right here, and the offset after it, because the offset's limit is the
    // cursor.
    curPos_ = std::clamp(curPos_, 0, length);
    firstPos_ = std::clamp(firstPos_, 0, curPos_);
    // A long prompt may fill a narrow line; the cursor's column still stays in view.
    const int room = std::max(size.x - promptWidth, 1);
    // Scrolls just far enough to put the cursor in the last column. With 80 columns, a prompt of
    // 10 and the cursor at 100, `room` is 70 and `firstPos_` becomes 31, so the cursor is drawn at
    // 10 + 100 - 31 = 79.
    if (curPos_ - firstPos_ > room - 1) firstPos_ = curPos_ - room + 1;
    row.MoveStr(promptWidth, std::string_view(line_).substr(static_cast<std::size_t>(firstPos_)), kLineAttr);
    WriteLine(0, row);

    SetCursor(promptWidth + curPos_ - firstPos_, 0);
    // The option swaps the two shapes. Without it inserting has the normal cursor and overwriting
    // the block; with it inserting has the block.
    if (overwrite_ == UiSettings().Has(InterfaceOption::BlockInsertCursor)) {
        NormalCursor();
    } else {
        BlockCursor();
    }
}

// Replaces the whole line, cutting it at `kMaxLine`, and forgets the count of inserted names,
// which belonged to the old text. The cursor is left to the caller.
void TCommandLine::SetLine(std::string text) {
    if (text.size() > kMaxLine) text.resize(kMaxLine);
    line_ = std::move(text);
    inserted_ = 0;
}

// Without reports of releases there is no telling that the key is still held.
bool TCommandLine::JustEmptied() const { return lineEmptied_ && host::TheTerminal().ReportsReleases(); }

void TCommandLine::Clear() {
    line_.clear();
    inserted_ = 0;
    curPos_ = firstPos_ = 0;
    DrawView();
}

void TCommandLine::RecordLine() {
    // A line of blanks and tabs is emptied but not recorded.
    if (line_.find_first_not_of(" \t") != std::string::npos) AddCommandHistory(line_);
    // One past the last entry, so the next Up starts from the newest command. It is read after the
    // line was added, since adding may change the size.
    GetHistories().browsing.position = static_cast<int>(GetHistories().commands.size());
    lineChanged_ = false;
    Clear();
}

void TCommandLine::PutText(std::string_view text, bool redraw) {
    if (text.empty()) return;
    SetLine(std::string(text));
    AddCommandHistory(line_);
    Histories& histories = GetHistories();
    // The line now shows the last entry itself, so the position is on that entry and not past it;
    // the next Up goes to the one before.
    histories.browsing.position = static_cast<int>(histories.commands.size()) - 1;
    curPos_ = static_cast<int>(line_.size());
    firstPos_ = 0;
    lineChanged_ = false;
    if (redraw) DrawView();
}

void TCommandLine::GetData(DialogData& data) const { data.AddText(line_); }

// Unlike `PutText`, this leaves the history alone and puts the cursor at the start of the line.
void TCommandLine::SetData(DialogData& data) {
    SetLine(data.TakeText());
    curPos_ = firstPos_ = 0;
    DrawView();
}

// Only windows that have no use for typing give it to the command line.
bool TCommandLine::TakesKey(Key key) const {
    if (UiSettings().Has(InterfaceOption::HideCommandLine)) return false;
    const TDesktop* desktop = Desktop();
    const TView* current = desktop ? desktop->current : nullptr;
    // With no window selected nobody else wants the typing, so the line takes it. A selected
    // window that does not derive from `FeedsCommandLine` keeps its keys.
    if (!current) return true;
    const auto* feeder = dynamic_cast<const FeedsCommandLine*>(current);
    return feeder && feeder->LeavesToCommandLine(key);
}

// Inserts at the cursor as much as fits and drops the rest: a line of 250 characters takes 5 of
// 10. `std::min` keeps the unsigned subtraction from wrapping round.
void TCommandLine::Insert(std::string_view text) {
    const auto at = static_cast<std::size_t>(curPos_);
    const std::size_t room = kMaxLine - std::min(line_.size(), kMaxLine);
    const std::string_view fitting = text.substr(0, room);
    line_.insert(at, fitting);
    curPos_ += static_cast<int>(fitting.size());
}

void TCommandLine::InsertName(std::string_view text) {
    if (text.empty()) return;
    std::string word(text);
    // The shell's guard before a name of digits ("\\2024", which might otherwise name a descriptor) is not needed
    // before the blank that follows, and "cd" would read it as the root's directory.
    if (IsGuardedNumber(word)) word.erase(0, 1);
    // A name that ends in a backslash gets no blank, so that more of the path can be typed
    // straight after it.
    if (word.back() != '\\') word += ' ';
    // A blank goes in front only when the name would otherwise run into the word before the
    // cursor. After "copy" it is added, after "copy " or "a+" it is not.
    if (curPos_ > 0 && !IsSeparator(line_[static_cast<std::size_t>(curPos_) - 1])) word.insert(0, 1, ' ');
    // A name cut short would name another file.
    if (line_.size() + word.size() > kMaxLine) return ShowError(Text::NameDoesNotFit);
    Insert(word);
    // The added blanks count as part of the name, so `TypedLength` leaves them out as well.
    inserted_ += word.size();
    DrawView();
}

void TCommandLine::Browse(bool up) {
    Histories& histories = GetHistories();
    int& position = histories.browsing.position;
    // An edited line is stored before the history's text replaces it; otherwise browsing would
    // lose it.
    if (lineChanged_) {
        AddCommandHistory(line_);
        position = static_cast<int>(histories.commands.size());
    }
    if (up) {
        if (position > 0) --position;
        SetLine(CommandHistoryStr(position));
    } else {
        // Down first loads the entry at the present position and moves on only if it holds text.
        // Repeated presses thus stop at the first empty one instead of counting on without end.
        SetLine(CommandHistoryStr(position));
        if (!line_.empty()) SetLine(CommandHistoryStr(++position));
    }
    curPos_ = static_cast<int>(line_.size());
    if (PromptWidth() + curPos_ < size.x) firstPos_ = 0;
}

// True means that the key was used, even if it changed nothing, as Backspace does at the start of
// the line. `HandleEvent` then clears the event; on false it leaves it for other views.
bool TCommandLine::HandleKey(TEvent& event) {
    const Key key = Canonical(event.keyCode);
    const int length = static_cast<int>(line_.size());
    const auto at = static_cast<std::size_t>(curPos_);
    switch (key) {
        case Key::Ins: overwrite_ = !overwrite_; return true;
        // Erases from the start that `DeleteWordStart` finds up to the cursor; what follows the
        // cursor stays.
        case Key::CtrlBackspace: {
            const int from = DeleteWordStart(line_, curPos_);
            line_.erase(static_cast<std::size_t>(from), at - static_cast<std::size_t>(from));
            curPos_ = from;
            if (line_.empty()) inserted_ = 0;
            return true;
        }
        case Key::Esc:
            if (line_.empty() && UiSettings().Has(InterfaceOption::EscShowsUserScreen)) {
                PutCommand(Cmd::ShowUserScreen);
            } else {
                line_.clear();
                inserted_ = 0;
                curPos_ = firstPos_ = 0;
            }
            return true;
        case Key::Backspace:
            if (curPos_ == 0) return true;
            line_.erase(at - 1, 1);
            --curPos_;
            if (line_.empty()) {
                // Remembered until the key's release is reported, so that `JustEmptied` can tell a
                // held key's repeats from a fresh press.
                lineEmptied_ = true;
                inserted_ = 0;
            }
            return true;
        case Key::Del:
            if (line_.empty()) return true;
            // At the end of the line there is nothing to erase, and `erase` accepts a position
            // equal to the length.
            line_.erase(at, 1);
            if (line_.empty()) {
                lineEmptied_ = true;
                inserted_ = 0;
            }
            return true;
        case Key::BackspaceReleased:
        case Key::DelReleased: lineEmptied_ = false; return true;
        case Key::Up:
        case Key::Down:
            // Ctrl with the arrows belongs to other views; Ctrl+E and Ctrl+X are this line's own.
            if (CtrlHeld() && event.keyCode == key) return false;
            Browse(key == Key::Up);
            return true;
        case Key::Left: curPos_ = std::max(curPos_ - 1, 0); return true;
        case Key::Right: curPos_ = std::min(curPos_ + 1, length); return true;
        case Key::Home: curPos_ = 0; return true;
        case Key::End: curPos_ = length; return true;
        case Key::CtrlLeft: curPos_ = WordLeft(line_, curPos_); return true;
        case Key::CtrlRight: curPos_ = WordRight(line_, curPos_); return true;
        case Key::Enter: PutCommand(Cmd::ExecuteCommandLine); return true;
        case Key::CtrlIns:
            if (!line_.empty()) SendCommand(Application(), Cmd::SetClipboardLine, line_);
            return true;
        case Key::ShiftIns: {
            std::string text;
            SendCommand(Application(), Cmd::GetClipboardLine, &text);
            Insert(text);
            return true;
        }
        case Key::AltSlash: {
            SetStyle(NextStyle(style_, ShiftHeld()));
            // A hidden line is shown so that the new style can be seen. If it holds text,
            // `HandleEvent` shows it anyway.
            const bool hidden = !GetState(State::Visible);
            if (hidden && line_.empty() && !UiSettings().Has(InterfaceOption::HideCommandLine)) {
                SetCommandLineVisible(true);
            }
            return true;
        }
        case Key::CtrlComma: TogglePromptDrive(DriveOnly::Shorten); return true;
        case Key::CtrlPeriod: TogglePromptDrive(DriveOnly::Restore); return true;
        default: break;
    }

    // The cast makes characters from 0x80 up compare as 128 to 255 where `char` is signed;
    // otherwise national letters would look like control codes.
    const auto c = static_cast<std::uint8_t>(event.CharCode());
    const bool printable = (c >= 0x20 && c < 0x7F) || c >= 0x80;
    if (!printable || AltHeld()) return false;
    // At the end of the line there is nothing to overwrite, so the character is inserted, and
    // `Insert` keeps to the length limit.
    if (overwrite_ && at < line_.size()) {
        line_[at] = static_cast<char>(c);
        ++curPos_;
    } else {
        Insert(std::string(1, static_cast<char>(c)));
    }
    return true;
}

void TCommandLine::HandleMouse(TEvent& event) {
    const TPoint where = MakeLocal(event.where);
    const int promptWidth = PromptWidth();
    if (event.doubleClick) {
        // The drive takes two columns, or three when an opening bracket stands before it.
        const int driveColumns = kDriveColumns + (!prompt_.empty() && IsOpening(prompt_.front()) ? 1 : 0);
        if (where.x < driveColumns) {
            TogglePromptDrive(DriveOnly::Toggle);
        } else {
            PutCommand(Cmd::CommandHistory);
        }
    } else if (where.x >= promptWidth) {
        if (event.buttons.Has(MouseButton::Right)) {
            // The right button moves the cursor by posting arrow keys. With 80 columns and a
            // prompt of 10, columns 10 to 44 give Left and 45 to 79 give Right.
            const bool leftHalf = where.x - promptWidth < (size.x - promptWidth) / 2;
            PutEvent(TEvent::OfKey(leftHalf ? Key::Left : Key::Right));
        } else {
            // Adds the scrolled-off part: with a prompt of 10 and `firstPos_` at 5, a click in
            // column 20 puts the cursor at 15.
            curPos_ = firstPos_ + where.x - promptWidth;
        }
    }
    ClearEvent(event);
    DrawView();
}

// Whether the last key or click changed the line decides whether Up keeps it; the idle broadcasts do not count.
void TCommandLine::HandleEvent(TEvent& event) {
    TView::HandleEvent(event);
    if (event.Is({EventKind::Command, EventKind::Broadcast})) return HandleCommand(event);
    if (event.Is({EventKind::MouseDown, EventKind::MouseAuto})) {
        if (!MouseInView(event.where)) return;
        lineChanged_ = false;
        return HandleMouse(event);
    }
    if (event.what != EventKind::KeyDown || !TakesKey(event.keyCode)) return;

    // Comparing the text before and after catches every kind of edit, so `HandleKey` need not
    // report which keys change the line.
    const std::string before = line_;
    const Key key = Canonical(event.keyCode);
    const bool browses = key == Key::Up || key == Key::Down;
    if (!HandleKey(event)) return;
    ClearEvent(event);
    // Browsing replaces the line without editing it. If that counted as a change, each further Up
    // would store the recalled command again.
    lineChanged_ = !browses && line_ != before;
    if (!GetState(State::Visible) && !line_.empty()) SetCommandLineVisible(true);
    DrawView();
}

void TCommandLine::HandleCommand(TEvent& event) {
    // Taken as a command or a broadcast and not cleared, so that other views can react to it too.
    if (event.command == Cmd::CurrentDirChanged) {
        ReadPrompt();
        DrawView();
    }
    if (event.what != EventKind::Command) return;
    if (event.command == Cmd::InsertIntoCommandLine) {
        InsertName(event.info.Text());
        lineChanged_ = true;
        ClearEvent(event);
    } else if (event.command == Cmd::ExecuteCommandLine) {
        // The history takes the line before the dispatcher runs it.
        if (!UiSettings().Has(InterfaceOption::HideCommandLine) &&
            line_.find_first_not_of(" \t") != std::string::npos) {
            AddCommandHistory(line_);
            // The event is not cleared here, because the dispatcher still has to receive it.
            GetHistories().browsing.position = static_cast<int>(GetHistories().commands.size());
        }
    }
}

void TCommandLine::SetState(State bit, bool enable) {
    TView::SetState(bit, enable);
    if (bit == State::Focused || bit == State::Active) DrawView();
}

void TCommandLine::KeepCursor() {
    if (GetState(State::Disabled) || size.y == 0 || !GetState(State::Visible) || UserScreenShown()) return;
    const TView* focused = Desktop();
    // Follows the selected views down to the innermost one, since it is that view which may own
    // the cursor.
    for (const TGroup* group = Desktop(); group && group->current;) {
        focused = group->current;
        group = dynamic_cast<const TGroup*>(focused);
    }
    if (focused && focused != Desktop() &&
        (focused->GetState(State::CursorVisible) || focused->GetState(State::Modal))) {
        return;
    }
    if (TheTopView()) return;
    // `Draw` left the cursor in this view's own coordinates, while the terminal needs those of the
    // screen.
    const TPoint cell = MakeGlobal(cursor);
    SetCursorPos(cell.x, cell.y);
    SetCursorShape(GetState(State::BlockCursor) ? host::CursorShape::Block : host::CursorShape::Underline);
}

}  // namespace app
