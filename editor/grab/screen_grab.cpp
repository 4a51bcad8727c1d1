/*
 * Shows a copy of the screen with a marked rectangle in inverted colours and puts the marked
 * characters on the clipboard. RunScreenGrab shows the hint, builds the view, whose constructor
 * copies the screen, and executes it; Execute then feeds events to HandleEvent until Esc or Enter
 * ends the loop. Keys may push the mark past the edges, because Draw brings it back before it
 * paints. Draw also stores the mark in LastGrabMark, from which the next view starts.
 */
#include "editor/grab/screen_grab.h"

#include <algorithm>

#include "app/settings/system_settings.h"
#include "core/clipboard/clipboard.h"
#include "core/screen/screen.h"
#include "resources/editor/viewer.h"
#include "resources/tui/commands.h"
#include "tui/events/keyboard.h"
#include "tui/program/message_box.h"
#include "tui/program/program.h"

using namespace core;
using namespace tui;

namespace editor {
namespace {

struct GrabState {
    // Stays true until the hint has been shown; a grab run without showHint leaves it so.
    bool hintPending = true;
    bool running = false;
};

GrabState& Grab() {
    static GrabState state;
    return state;
}

}  // namespace

// The first mark is 11 columns wide and one row high, as the b corner lies just outside the
// rectangle.
TRect& LastGrabMark() {
    static TRect mark(10, 5, 21, 6);
    return mark;
}

bool ScreenGrabActive() { return Grab().running; }

// Flips the low seven bits and drops the eighth, so 0x1F becomes 0x60. 0x7F would give 0, black on
// black, and takes 0x07 instead.
std::uint8_t InvertCellColours(std::uint8_t attr) {
    const auto inverted = static_cast<std::uint8_t>((attr ^ 0x7F) & 0x7F);
    return inverted == 0 ? 0x07 : inverted;
}

TScreenGrabView::TScreenGrabView() : TView(TRect(0, 0, ScreenWidth(), ScreenHeight())), mark(LastGrabMark()) {
    const std::span<Cell> screen = ScreenBuffer();
    screenCopy_.assign(screen.begin(), screen.end());
    options.Set(Option::Selectable);
    options.Set(Option::TopSelect);
    helpCtx = Help::ScreenGrabbing;
}

// The order counts: with the size cut first, the shift back from the right or bottom edge can't
// push the other edge below 0. On a screen of 80 columns a mark from 75 to 86 moves by -6 to 69 to
// 80 and keeps its width.
void TScreenGrabView::KeepMarkOnScreen() {
    const TPoint screen = size;
    if (mark.a.x < 0) mark.Move(-mark.a.x, 0);
    if (mark.a.y < 0) mark.Move(0, -mark.a.y);
    if (mark.b.x - mark.a.x > screen.x) mark.b.x = mark.a.x + screen.x;
    if (mark.b.y - mark.a.y > screen.y) mark.b.y = mark.a.y + screen.y;
    if (mark.b.x > screen.x) mark.Move(screen.x - mark.b.x, 0);
    if (mark.b.y > screen.y) mark.Move(0, screen.y - mark.b.y);
}

void TScreenGrabView::Draw() {
    KeepMarkOnScreen();
    LastGrabMark() = mark;
    const auto width = static_cast<std::size_t>(size.x);
    for (int row = 0; row < size.y; ++row) {
        std::vector<Cell> cells(width);
        const std::size_t from = static_cast<std::size_t>(row) * width;
        for (std::size_t column = 0; column < width && from + column < screenCopy_.size(); ++column) {
            cells[column] = screenCopy_[from + column];
        }
        if (row >= mark.a.y && row < mark.b.y) {
            for (int column = std::max(mark.a.x, 0); column < std::min(mark.b.x, size.x); ++column) {
                Cell& cell = cells[static_cast<std::size_t>(column)];
                cell.attr = InvertCellColours(cell.attr);
            }
        }
        WriteBuf(0, row, size.x, 1, cells);
    }
}

CommandId TScreenGrabView::Execute() {
    finished_ = false;
    DrawView();
    while (!finished_) {
        TEvent event;
        GetEvent(event);
        if (!event.Empty()) HandleEvent(event);
    }
    return Cmd::Ok;
}

void TScreenGrabView::HandleEvent(TEvent& event) {
    TView::HandleEvent(event);
    if (event.what != EventKind::KeyDown) return;
    const bool shift = ShiftHeld();
    const int step = CtrlHeld() ? 8 : 1;
    // Ctrl moves by 8 columns or 4 rows; otherwise both steps are 1.
    const int rowStep = step > 1 ? step / 2 : 1;
    const TPoint screen = size;
    switch (event.keyCode) {
        case Key::Esc: finished_ = true; break;
        case Key::Enter:
            finished_ = true;
            CopyMarkToClipboard();
            break;
        case Key::Home:
        case Key::CtrlHome:
            if (shift)
                mark.a.x = 0;
            else
                mark.Move(-mark.a.x, 0);
            break;
        case Key::PgUp:
        case Key::CtrlPgUp:
            if (shift)
                mark.a.y = 0;
            else
                mark.Move(0, -mark.a.y);
            break;
        case Key::Left:
        case Key::CtrlLeft:
            // With Shift only the right edge moves, and at least one column stays marked.
            if (shift)
                mark.b.x = std::max(mark.b.x - step, mark.a.x + 1);
            else
                mark.Move(-step, 0);
            break;
        case Key::Right:
        case Key::CtrlRight:
            if (shift)
                mark.b.x = std::min(mark.b.x + step, screen.x);
            else
                mark.Move(step, 0);
            break;
        // A move by a whole screen width overshoots, and KeepMarkOnScreen pulls the mark back to
        // the right edge: on 80 columns, 10 to 21 becomes 90 to 101 and then 69 to 80.
        case Key::End:
        case Key::CtrlEnd:
            if (shift)
                mark.b.x = screen.x;
            else
                mark.Move(screen.x, 0);
            break;
        case Key::PgDn:
        case Key::CtrlPgDn:
            if (shift)
                mark.b.y = screen.y;
            else
                mark.Move(0, screen.y);
            break;
        case Key::Up:
        case Key::CtrlUp:
            if (shift)
                mark.b.y = std::max(mark.b.y - rowStep, mark.a.y + 1);
            else
                mark.Move(0, -rowStep);
            break;
        case Key::Down:
        case Key::CtrlDown:
            if (shift)
                mark.b.y = std::min(mark.b.y + rowStep, screen.y);
            else
                mark.Move(0, rowStep);
            break;
        default: return;
    }
    ClearEvent(event);
    DrawView();
}

std::vector<std::string> TScreenGrabView::MarkedLines() const {
    std::vector<std::string> lines;
    const auto width = static_cast<std::size_t>(size.x);
    for (int row = mark.a.y; row < mark.b.y; ++row) {
        std::string line;
        for (int column = mark.a.x; column < mark.b.x; ++column) {
            // The copy holds the rows one after another, so size.x must still be the width at
            // which it was taken.
            const std::size_t index = static_cast<std::size_t>(row) * width + static_cast<std::size_t>(column);
            const char c = index < screenCopy_.size() ? screenCopy_[index].ch : ' ';
            line += c == '\0' ? ' ' : c;
        }
        lines.push_back(std::move(line));
    }
    return lines;
}

void TScreenGrabView::CopyMarkToClipboard() const {
    ClipLines& lines = ClipboardLines();
    lines = MarkedLines();
    if (app::GetSystemSettings().flags.Has(app::SystemFlag::OutsideClipboard)) CopyClipboardToWindows();
    CopyLinesToClipboard(lines);
}

void RunScreenGrab(bool showHint) {
    GrabState& grab = Grab();
    if (grab.running) return;
    // Set before the message box, so that a call arriving while the hint is open returns at once.
    grab.running = true;
    if (grab.hintPending && showHint) {
        MessageBoxId(Text::GrabHint, {}, kInformationBox);
        grab.hintPending = false;
    }
    if (TProgram* program = Application()) {
        // The view is built only after the hint has returned, since its constructor copies the
        // screen.
        TScreenGrabView view;
        program->ExecView(view);
    }
    grab.running = false;
}

}  // namespace editor
