/*
 * Puts up a box over the desktop while a long job runs in the caller's own loop. Texts go through
 * ShowText, which holds them, widens the box if needed and has Face redraw the row that changed.
 * Input comes in through CheckCancel, which drains the event queue: a focused help window has
 * first claim on an event, then comes the test for a cancel, and the rest goes to HandleEvent. The
 * timer nextCheck_ serves both the delay before opening and the pause between polls.
 */
#include "tui/progress/progress_box.h"

#include <algorithm>
#include <utility>

#include "core/screen/window.h"
#include "core/text/numbers.h"
#include "resources/tui/commands.h"
#include "resources/tui/controls.h"
#include "tui/dialogs/button.h"
#include "tui/dialogs/dialog.h"
#include "tui/help/help_window.h"
#include "tui/program/desktop.h"
#include "tui/program/program.h"
#include "tui/resources/strings.h"
#include "tui/text/format.h"
#include "tui/views/command_set.h"

using namespace core;

namespace tui {
namespace {

enum Color { kFrame = 2, kDraggedFrame = 3, kText = 7 };

// The left end, the middle and the right end of a row of the frame.
constexpr std::string_view kTopEdge = "\xC9\xCD\xBB";
constexpr std::string_view kSides = "\xBA \xBA";
constexpr std::string_view kBottomEdge = "\xC8\xCD\xBC";

constexpr int kBorders = 4;          // the columns of the frame, and of a blank inside it, on both sides
constexpr int kRowsWithoutText = 4;  // the frame's and the button's
constexpr TPoint kButtonSize{12, 2};
constexpr int kQuietTicks = 1;

// The help window that F1 opened over the work, while it has the focus.
THelpWindow* FocusedHelp() {
    const TDesktop* desktop = Desktop();
    return desktop ? dynamic_cast<THelpWindow*>(desktop->current) : nullptr;
}

}  // namespace

// Draws all of the box but its button.
class TProgressBox::Face : public TView {
public:
    explicit Face(const TProgressBox& box) : TView(box.GetExtent()), box_(box) { growMode = kGrowWithOwner; }

    void Draw() override {
        for (int y = 0; y < size.y; ++y) DrawRow(y);
    }

    void SetState(State bit, bool enable) override {
        TView::SetState(bit, enable);
        if (bit == State::Dragging) DrawView();
    }

    // With a height of 9 there are 5 lines: rows 1 to 5 show them, rows 6 and 7 stay blank behind
    // the button, and row 8 is the bottom edge. The test against the number of lines also keeps
    // lines_[y - 1] in range.
    void DrawRow(int y) {
        const Attr frame = GetColor(GetState(State::Dragging) ? kDraggedFrame : kFrame);
        if (y == 0) return Compose(y, kTopEdge, box_.boxTitle_, frame, frame);
        if (y == size.y - 1) return Compose(y, kBottomEdge, box_.bottomTitle_, frame, frame);
        if (y > std::ssize(box_.lines_)) return Compose(y, kSides, "", frame, frame);
        Compose(y, kSides, box_.lines_[y - 1], frame, GetColor(kText));
    }

private:
    // In a row of 40, a text of 10 gets its blanks at columns 14 and 25, which leaves 14 columns
    // on either side. The longest text, 36, has them at 1 and 38, so the ends of the frame stay
    // free.
    void Compose(int y, std::string_view edge, std::string_view text, Attr frame, Attr inside) {
        TDrawBuffer row;
        row.MoveChar(1, edge[1], inside, size.x - 2);
        if (const std::string shown = FitName(text, size.x - kBorders); !shown.empty()) {
            row.MoveStr((size.x - static_cast<int>(shown.size())) / 2 - 1, ' ' + shown + ' ', inside);
        }
        row.MoveChar(0, edge[0], frame);
        row.MoveChar(size.x - 1, edge[2], frame);
        WriteLine(y, row);
    }

    const TProgressBox& box_;
};

TProgressBox::TProgressBox(const TRect& bounds, std::string_view title)
    : TGroup(bounds),
      lines_(std::max(size.y - kRowsWithoutText, 0)),
      wantedWidth_(size.x),
      nextCheck_(NewTimer(kQuietTicks)) {
    options.Set(kCentered | Option::TopSelect);
    options.Clear(Option::Selectable);
    state.Set(State::Shadow);

    face_ = Insert(std::make_unique<Face>(*this));
    cancelButton_ = Insert(std::make_unique<TButton>(TRect({}, kButtonSize), GetString(Text::StopButton), Cmd::Cancel,
                                                     ButtonFlag::Default));
    PlaceButton();
    // Comes last, because a title too long for the box resizes it, and PlaceButton then needs the
    // button to be there.
    SetTitle(title);
}

// The face draws from the box's texts, so it must be gone before they are.
TProgressBox::~TProgressBox() {
    Hide();
    DestroySubViews();
}

void TProgressBox::Open() {
    opening_ = false;
    if (owner || !Desktop()) return;
    GrowTo(std::min(wantedWidth_, MaxWidth()), size.y);
    Desktop()->Attach(*this);
}

// Zero or negative ticks count as 1. The delay uses the timer of the polls, so no events are taken
// until it is over.
void TProgressBox::OpenAfter(std::int64_t ticks) {
    opening_ = true;
    nextCheck_ = NewTimer(std::max<std::int64_t>(ticks, kQuietTicks));
}

void TProgressBox::SetTitle(std::string_view title) { ShowText(boxTitle_, title, 0); }

void TProgressBox::SetBottomTitle(std::string_view title) { ShowText(bottomTitle_, title, size.y - 1); }

void TProgressBox::SetLine(int index, std::string_view text) {
    if (index >= 0 && index < std::ssize(lines_)) ShowText(lines_[index], text, index + 1);
}

void TProgressBox::SetBar(int index, std::int64_t done, std::int64_t total, int width) {
    SetLine(index, MakeProgressBar(total, done, std::min(width, MaxWidth() - kBorders), barsFromRight));
}

void TProgressBox::ClearLines() {
    std::ranges::fill(lines_, std::string());
    face_->DrawView();
}

// An unchanged text costs no drawing, so a work loop can set its lines at every step. While the
// box has no owner the text is only held, and is drawn once the box is shown.
void TProgressBox::ShowText(std::string& held, std::string_view text, int row) {
    if (held == text) return;
    held = text;
    WidenFor(text);
    if (owner) face_->DrawRow(row);
}

int TProgressBox::MaxWidth() const {
    const TGroup* group = owner ? owner : Desktop();
    return group ? group->size.x : TDrawBuffer::kWidth;
}

// The odd column goes to each side in turn, so that the box stays in the middle.
void TProgressBox::WidenFor(std::string_view text) {
    // The full wish is kept, even beyond the desktop, and never shrinks. From a width of 40, a
    // text of 41 asks for 45: of the 5 extra columns, 3 go to the left if growLeft_ was false, and
    // 2 if it was true.
    wantedWidth_ = std::max(wantedWidth_, static_cast<int>(text.size()) + kBorders);
    const int width = std::min(wantedWidth_, MaxWidth());
    const int extra = width - size.x;
    if (extra <= 0) return;
    const int leftwards = std::exchange(growLeft_, !growLeft_) ? extra / 2 : extra - extra / 2;
    const int left = std::clamp(origin.x - leftwards, 0, MaxWidth() - width);
    Locate({left, origin.y, left + width, origin.y + size.y});
}

// Centres the box afresh, so a place the user moved it to is given up. A box of 40 by 9 on a
// desktop of 80 by 23 gets its corner at 20, 7. One taller than the desktop starts at row 0, which
// keeps its title in view.
TRect TProgressBox::CalcBounds(TPoint) {
    const TPoint fitted{std::min(wantedWidth_, MaxWidth()), size.y};
    const TPoint corner{(owner->size.x - fitted.x) / 2, std::max(owner->size.y - fitted.y, 0) / 2};
    return {corner, corner + fitted};
}

// A box that is taller than the desktop keeps its rows.
SizeRange TProgressBox::SizeLimits() const { return {{0, size.y}, {MaxWidth(), size.y}}; }

void TProgressBox::ChangeBounds(const TRect& bounds) {
    TGroup::ChangeBounds(bounds);
    PlaceButton();
}

void TProgressBox::PlaceButton() {
    const TPoint corner{(size.x - kButtonSize.x) / 2, size.y - 1 - kButtonSize.y};
    cancelButton_->Locate({corner, corner + kButtonSize});
}

Palette TProgressBox::GetPalette() const { return DialogPalette(); }

// Returns at the first cancel and leaves later events for the next call. Enter takes two rounds:
// HandleEvent turns it into a command from the button, which a later PollEvent brings back for
// IsCancel to see.
bool TProgressBox::CheckCancel() {
    if (QuitAgreed()) return true;
    if (!TimerExpired(nextCheck_) || !Application()) return false;
    nextCheck_ = NewTimer(0);
    if (opening_) Open();
    for (;;) {
        TEvent event;
        Application()->PollEvent(event);
        if (event.Empty()) return false;
        // The status line still binds the keys of the window behind the box, and may have taken Esc for that.
        if (event.what == EventKind::Command && event.keyCode != Key::None && event.command != Cmd::Resize) {
            event = TEvent::OfKey(event.keyCode);
        }
        // Comes before the test for a cancel, or the Esc meant for the help window would stop the
        // work.
        if (GiveToHelp(event)) continue;
        if (IsCancel(event)) return true;
        if (owner) HandleEvent(event);
    }
}

// While a help window is up, it is read and closed as ever, and its Esc stops nothing; the work goes on meanwhile.
// The box's own button still stops the work.
bool TProgressBox::GiveToHelp(TEvent& event) {
    // False leaves the event to the box. Whatever goes to the help window counts as dealt with,
    // even if it made no use of it.
    THelpWindow* help = FocusedHelp();
    if (!help || (event.IsCommand(Cmd::Cancel) && event.info.View() == cancelButton_)) return false;
    if (event.Is(kMouseEvents) && !help->MouseInView(event.where)) return false;
    help->HandleEvent(event);
    return true;
}

bool TProgressBox::IsCancel(const TEvent& event) const {
    return event.IsKey(Key::Esc) || (event.IsCommand(Cmd::Cancel) && event.info.View() == cancelButton_);
}

void TProgressBox::HandleEvent(TEvent& event) {
    if (event.what == EventKind::KeyDown && HandleKey(event.keyCode)) {
        ClearEvent(event);
    } else if (event.what == EventKind::MouseDown && MouseInView(event.where) && MakeLocal(event.where).y == 0) {
        DragBox(event);
    } else if (event.what == EventKind::Command) {
        HandleCommand(event);
    }
    TGroup::HandleEvent(event);
}

// Needs an owner, which CheckCancel makes sure of before it calls HandleEvent. One column or row
// stays in view: a box 40 wide goes left as far as -39, and on a desktop 80 wide it goes right as
// far as 79.
bool TProgressBox::HandleKey(Key key) {
    TPoint target = origin;
    switch (key) {
        case Key::Esc:
        case Key::Enter: PutCommand(Cmd::Cancel, cancelButton_); return true;
        case Key::Up: target.y = std::max(origin.y - 1, 0); break;
        case Key::Down: target.y = std::min(origin.y + 1, owner->size.y - 1); break;
        case Key::Left: target.x = std::max(origin.x - 1, 1 - size.x); break;
        case Key::Right: target.x = std::min(origin.x + 1, owner->size.x - 1); break;
        default: return false;
    }
    MoveTo(target.x, target.y);
    return true;
}

void TProgressBox::HandleCommand(TEvent& event) {
    switch (event.command) {
        case Cmd::Resize: return DragBox(event);
        case Cmd::GetWindowTitle: return event.Answer(boxTitle_);
        case Cmd::Close:
            if (!allowClose) ClearEvent(event);
            return;
        default: return;
    }
}

void TProgressBox::DragBox(TEvent& event) {
    // The same size as least and greatest lets the box move but not change its size.
    DragView(event, {Drag::Move, Drag::LimitTop}, owner->GetExtent(), {size, size});
    ClearEvent(event);
}

void TProgressBox::SetState(State bit, bool enable) {
    TGroup::SetState(bit, enable);
    if (bit != State::Selected) return;
    // This enters the method again, which returns at the test above because the bit is another
    // one.
    SetState(State::Active, enable);
    if (enable && !boxTitle_.empty()) SetAppTitle(boxTitle_);
    EnableCommands({Cmd::Next, Cmd::Prev}, enable);
}

// Close is refused here whatever allowClose holds; that flag only decides whether HandleCommand
// clears the event.
bool TProgressBox::Valid(CommandId command) { return command != Cmd::Close && TGroup::Valid(command); }

}  // namespace tui
