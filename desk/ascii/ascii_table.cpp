/*
 * Shows a table of character codes in a modal window and types the chosen one into the program.
 * The grid keeps the choice as its cursor position, and a move of that cursor is broadcast through
 * the owner to the status line, which keeps its own copy of the code. The window runs its own
 * event loop, where keys are turned into ending commands before the views see them. The calling
 * routine repeats the window for as long as the answer is Yes, and remembers code and position
 * between runs.
 */
#include "desk/ascii/ascii_table.h"

#include <algorithm>
#include <array>

#include "core/objects/registry.h"
#include "core/streams/stream.h"
#include "core/text/numbers.h"
#include "resources/desk/ascii_table.h"
#include "resources/tui/commands.h"
#include "tui/input/line_tools.h"
#include "tui/program/program.h"
#include "tui/resources/dialogs.h"
#include "tui/resources/strings.h"
#include "tui/views/dialog_data.h"

namespace desk {

using namespace core;
using namespace tui;

namespace {

constexpr TRect kWindowBounds{0, 0, 34, 12};
// 32 by 8 cells, the same as the grid's columns and rows; the two must change together.
constexpr TRect kGridBounds{1, 1, 33, 9};
constexpr TRect kStatusBounds{1, 10, 33, 11};
constexpr int kCharColour = 6;
constexpr int kLabelColour = 6;
constexpr int kValueColour = 7;
constexpr char kSampleChar = '\xFE';
constexpr int kLastCode = 255;
constexpr int kFastColumns = 5;
constexpr int kFastRows = 2;

constexpr std::uint16_t kWindowType = 912;
constexpr std::uint16_t kGridType = 910;
constexpr std::uint16_t kStatusType = 911;

// What ends the window, and with which answer.
struct EndKey {
    Key key;
    CommandId answer;
};
constexpr std::array kEndKeys{
    EndKey{Key::Esc, Cmd::Cancel},
    EndKey{Key::Enter, Cmd::Ok},
    EndKey{Key::CtrlP, Cmd::Ok},
    EndKey{Key::CtrlB, Cmd::Ok},
    EndKey{Key::CtrlEnter, Cmd::Yes},
    // Not every terminal can tell Ctrl+Enter from Enter.
    EndKey{Key::Ins, Cmd::Yes},
};

// Other commands do not end the loop and go on to the window's own handling.
bool EndsTable(CommandId command) { return command == Cmd::Ok || command == Cmd::Cancel || command == Cmd::Yes; }

std::string StatusText(int code) {
    const std::string decimal = IntToStrFill(code, 3, ' ');
    std::string hex = "00";
    constexpr std::string_view kDigits = "0123456789abcdef";
    // Code 171 is 0xAB: the upper half, 10, picks "a" and the lower half, 11, picks "b".
    hex[0] = kDigits[static_cast<std::size_t>(code >> 4 & 0xF)];
    hex[1] = kDigits[static_cast<std::size_t>(code & 0xF)];
    std::string text = " " + GetString(Text::AsciiChar) + ' ';
    // The zero bytes keep a "~" from switching the colours.
    if (code > 0)
        text += std::string("~") + '\0' + static_cast<char>(code) + '\0' + '~';
    else
        text += ' ';
    return text + ' ' + GetString(Text::AsciiDecimal) + " ~" + decimal + "~ " + GetString(Text::AsciiHex) + " ~" + hex +
           "~   ";
}

}  // namespace

// The cursor is the mark of the chosen code, so it is made a block and kept visible.
TAsciiTableGrid::TAsciiTableGrid(const TRect& bounds) : TView(bounds) {
    options.Set({Option::Selectable, Option::Framed});
    eventMask = kAllEvents;
    BlockCursor();
    ShowCursor();
}

// Nothing is read beyond the base view, because the grid has no fields of its own.
TAsciiTableGrid::TAsciiTableGrid(TStream& stream) : TView(stream) {}

void TAsciiTableGrid::Draw() {
    for (int row = 0; row < size.y; ++row) {
        TDrawBuffer line(GetColor(kCharColour));
        if (row < kRows) {
            for (int column = 0; column < kColumns; ++column) {
                // The cell's place is its code: row 2, column 1 shows 2 * 32 + 1 = 65, "A". Code()
                // and SelectCode() count the same way.
                line.MoveChar(column, static_cast<char>(row * kColumns + column), GetColor(kCharColour));
            }
        }
        WriteLine(row, line);
    }
}

void TAsciiTableGrid::GetData(DialogData& data) const { data.AddNumber(Code()); }

void TAsciiTableGrid::SetData(DialogData& data) { SelectCode(static_cast<int>(data.TakeNumber())); }

void TAsciiTableGrid::SelectCode(int code) {
    // Data from a dialog may hold any number, so it is brought into 0 to 255 before it is split
    // into column and row.
    code = std::clamp(code, 0, kLastCode);
    MoveTo(code % kColumns, code / kColumns);
    if (owner) owner->DrawView();
}

// Moves stop at the edges and do not wrap: Ctrl+Left from column 3 ends in column 0. The cursor is
// set before the broadcast, since Code() reads it. Without an owner the move still happens, but
// nobody is told.
void TAsciiTableGrid::MoveTo(int column, int row) {
    SetCursor(std::clamp(column, 0, kColumns - 1), std::clamp(row, 0, kRows - 1));
    if (owner) Broadcast(owner, Cmd::AsciiCodeChosen, Code());
}

bool TAsciiTableGrid::HandleKey(Key key) {
    const int x = cursor.x;
    const int y = cursor.y;
    switch (key) {
        case Key::Left: MoveTo(x - 1, y); break;
        case Key::Right: MoveTo(x + 1, y); break;
        case Key::Up: MoveTo(x, y - 1); break;
        case Key::Down: MoveTo(x, y + 1); break;
        case Key::CtrlLeft: MoveTo(x - kFastColumns, y); break;
        case Key::CtrlRight: MoveTo(x + kFastColumns, y); break;
        case Key::CtrlUp: MoveTo(x, y - kFastRows); break;
        case Key::CtrlDown: MoveTo(x, y + kFastRows); break;
        case Key::Home: MoveTo(0, y); break;
        case Key::End: MoveTo(kColumns - 1, y); break;
        case Key::PgUp:
        case Key::CtrlHome: MoveTo(x, 0); break;
        case Key::PgDn:
        case Key::CtrlEnd: MoveTo(x, kRows - 1); break;
        case Key::CtrlPgUp: MoveTo(0, 0); break;
        case Key::CtrlPgDn: MoveTo(kColumns - 1, kRows - 1); break;
        default: {
            // The unsigned cast keeps codes above 127 from turning negative. A key without a
            // character is refused, so that HandleEvent can pass it on to the base view.
            const auto code = static_cast<unsigned char>(host::CharOf(key));
            if (code == 0) return false;
            MoveTo(code % kColumns, code / kColumns);
        }
    }
    return true;
}

void TAsciiTableGrid::HandleEvent(TEvent& event) {
    if (event.what == EventKind::MouseDown) {
        if (event.doubleClick) {
            // A code without a key, such as 0, is taken all the same.
            PutCommand(Cmd::Ok);
            return ClearEvent(event);
        }
        // The body runs once before it waits, so a plain click counts as well as a drag. Outside
        // the grid the last cell stays chosen.
        do {
            const TPoint where = MakeLocal(event.where);
            if (where.x >= 0 && where.x < kColumns && where.y >= 0 && where.y < kRows) MoveTo(where.x, where.y);
        } while (WaitMouseEvent(event, kMouseHeld));
        return ClearEvent(event);
    }
    if (event.what == EventKind::KeyDown && HandleKey(event.keyCode)) return ClearEvent(event);
    TView::HandleEvent(event);
}

TAsciiTableStatus::TAsciiTableStatus(const TRect& bounds) : TView(bounds) {
    options.Set(Option::Framed);
    eventMask = EventKind::Broadcast;
}

// The code is read after the base view and as 32 bits, in the order in which Store writes it.
TAsciiTableStatus::TAsciiTableStatus(TStream& stream) : TView(stream), code(stream.Read<std::int32_t>()) {}

void TAsciiTableStatus::Store(TStream& stream) const {
    TView::Store(stream);
    stream.Write<std::int32_t>(code);
}

void TAsciiTableStatus::Draw() {
    TDrawBuffer line(GetColor(kLabelColour));
    // A code read from a stream may be out of range, and StatusText has room for 0 to 255.
    line.MoveCStr(0, StatusText(std::clamp(code, 0, kLastCode)), GetColors(kLabelColour, kValueColour));
    line.MoveChar(size.x - 2, kSampleChar, static_cast<Attr>(code));
    WriteLine(0, line);
}

// The event is not cleared here, so other views can still hear the broadcast.
void TAsciiTableStatus::HandleEvent(TEvent& event) {
    TView::HandleEvent(event);
    if (event.IsBroadcast(Cmd::AsciiCodeChosen)) {
        code = static_cast<std::int32_t>(event.info.Number());
        DrawView();
    }
}

TAsciiTableWindow::TAsciiTableWindow() : TWindow(kWindowBounds, GetString(Text::AsciiTableTitle), Numbering::None) {
    flags = {WindowFlag::Move, WindowFlag::Close};
    palette = WindowPalette::Gray;
    helpCtx = Help::AsciiTable;
    // The status line goes in before the grid, so it is there for the first broadcast. The window
    // owns both views, and grid_ merely points at its own.
    Insert(std::make_unique<TAsciiTableStatus>(kStatusBounds));
    grid_ = Insert(std::make_unique<TAsciiTableGrid>(kGridBounds));
    grid_->Select();
}

TAsciiTableWindow::TAsciiTableWindow(TStream& stream) : TWindow(stream) { grid_ = Find<TAsciiTableGrid>(); }

// Rewrites an event into an ending command or leaves it alone. Close becomes Cancel, so that
// closing the window is also an answer from Execute.
void TAsciiTableWindow::Translate(TEvent& event) {
    if (event.IsCommand(Cmd::Close)) {
        event = TEvent::OfCommand(Cmd::Cancel);
        return;
    }
    if (event.what != EventKind::KeyDown) return;
    // These keys are tested before typed characters, so that one which also carries a character
    // code gives its answer and is not taken as a choice.
    for (const EndKey& end : kEndKeys) {
        if (event.keyCode == end.key) {
            event = TEvent::OfCommand(end.answer);
            return;
        }
    }
    if (event.CharCode() != 0 && grid_) {
        // The choice is made before the event is overwritten, since the character is read from it.
        grid_->SelectCode(static_cast<unsigned char>(event.CharCode()));
        event = TEvent::OfCommand(Cmd::Ok);
    }
}

// Clears the last answer first, so the same window can run again. Ending commands are caught
// before HandleEvent; an event that is still not empty after it goes to EventError.
CommandId TAsciiTableWindow::Execute() {
    endState = kNoCommand;
    while (endState == kNoCommand) {
        TEvent event;
        GetEvent(event);
        Translate(event);
        if (event.what == EventKind::Command && EndsTable(event.command)) {
            EndModal(event.command);
            break;
        }
        if (!event.Empty()) HandleEvent(event);
        if (!event.Empty()) EventError(event);
        EventDone();
        if (Life().expired()) return Cmd::Cancel;
    }
    return endState;
}

void TAsciiTableWindow::HandleEvent(TEvent& event) {
    if (event.IsCommand(Cmd::GetWindowTitle)) return event.Answer(GetString(Text::AsciiTableTitle));
    TWindow::HandleEvent(event);
}

std::unique_ptr<TView> NewAsciiTable() { return std::make_unique<TAsciiTableWindow>(); }

void RunAsciiTable() {
    TLineTools& memory = LineTools();
    TAsciiTableWindow window;
    const TPoint origin = memory.asciiTableOrigin.value_or(TPoint{});
    window.MoveTo(origin.x, origin.y);
    // Going through SelectCode also tells the status line, so both views start with the same code.
    window.Grid()->SelectCode(memory.lastCharacter);
    if (!FitsOrSaysWhyNot(window, *Desktop())) return;
    TView* before = Desktop()->current;

    for (CommandId answer = Cmd::Yes; answer == Cmd::Yes;) {
        answer = Desktop()->ExecView(window);
        // Code and place are saved before the answer is looked at, so Cancel keeps them too.
        memory.lastCharacter = window.Grid()->Code();
        memory.asciiTableOrigin = window.origin;
        if (answer != Cmd::Ok && answer != Cmd::Yes) break;
        TEvent typed = TEvent::OfKey(static_cast<Key>(memory.lastCharacter));
        // The key is sent after ExecView has returned, so the table's own loop does not catch it.
        Application()->HandleEvent(typed);
    }
    if (before) before->Select();
}

void RegisterAsciiTable() {
    RegisterType<TAsciiTableWindow>(kWindowType);
    RegisterType<TAsciiTableGrid>(kGridType);
    RegisterType<TAsciiTableStatus>(kStatusType);
}

}  // namespace desk
