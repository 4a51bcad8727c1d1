/*
 * Shows help topics, moves a cursor over their links and follows them, with a history to go back
 * through. The cursor's place in the text is the scroller's delta; topLeft_ is the cell in the
 * view's corner, and drawing shifts it no further than the cursor needs. Keys are mostly turned
 * into commands, so both end in the same methods. Whatever changes the topic goes through
 * ShowVisit, which shows the last visit in the history; that history must never be empty.
 */
#include "tui/help/help_viewer.h"

#include <algorithm>

#include "resources/tui/commands.h"
#include "resources/tui/help.h"
#include "tui/views/group.h"

namespace tui {
namespace {

using core::TPoint;

enum Color { kText = 1, kLink, kSelectedLink, kMarkedText };

constexpr int kColumnsBeyondWidth = 78;
// WrapText does not break at this character, so it holds words together; Draw shows it as a blank.
constexpr char kUnbreakableBlank = '\xFF';

bool IsBefore(TPoint a, TPoint b) { return a.y != b.y ? a.y < b.y : a.x < b.x; }

}  // namespace

THelpViewer::THelpViewer(const core::TRect& bounds, TScrollBar* horizontalBar, TScrollBar* verticalBar,
                         std::unique_ptr<THelpFile> file, HelpId context)
    : TScroller(bounds, horizontalBar, verticalBar), file_(std::move(file)), history_{{context}} {
    helpCtx = Help::HelpViewer;
    growMode = kGrowWithOwner;
    state.Set(State::CursorVisible);
    // This comes last, as it needs the file and the first visit.
    ShowVisit();
}

void THelpViewer::SwitchToTopic(HelpId context) {
    if (context >= kFirstMarking) return;
    // The place in the old topic is noted while its visit is still the last one, so that GoBack
    // can restore it.
    history_.back() = {Context(), topLeft_, delta};
    // A full history loses its oldest visit to make room for the new one.
    if (history_.size() == kMaxHistory) history_.pop_front();
    history_.push_back({context});
    ShowVisit();
}

void THelpViewer::GoBack() {
    // The first visit stays, since there is always a topic on show.
    if (history_.size() == 1) return;
    history_.pop_back();
    ShowVisit();
}

void THelpViewer::ShowVisit() {
    const Visit& visit = history_.back();
    topic_ = file_->GetTopic(visit.context);
    // Fitting and scrolling would otherwise draw halfway through, and Draw would shift topLeft_ to
    // suit. The limits must fit the new topic before ScrollTo, or those of the old one would hold
    // the cursor back.
    ++drawLock;
    FitTopic();
    ScrollTo(visit.cursor.x, visit.cursor.y);
    --drawLock;
    // A draw put off by the lock is not needed any more, as the whole view is drawn below.
    drawFlag = false;
    topLeft_ = visit.topLeft;
    DrawView();
}

void THelpViewer::FitTopic() {
    topic_->SetWidth(size.x);
    // The scroller takes the view's size off these limits, which leaves the cursor columns 0 to 78
    // and rows 0 to NumLines().
    SetLimit(size.x + kColumnsBeyondWidth, size.y + topic_->NumLines());
}

void THelpViewer::ChangeBounds(const core::TRect& bounds) {
    // The new size has to be in place first, since the text is wrapped to it.
    SetBounds(bounds);
    FitTopic();
    DrawView();
}

Palette THelpViewer::GetPalette() const {
    static constexpr std::uint8_t kPalette[] = {6, 7, 8, 9};
    return kPalette;
}

void THelpViewer::KeepCursorInSight() {
    topLeft_.x = std::max(std::min(topLeft_.x, delta.x), delta.x - std::max(size.x - 1, 0));
    // With 10 rows and the corner at row 0, a cursor in row 12 moves the corner to 12 - 9 = 3;
    // with the corner at 5, a cursor in row 2 moves it to 2. The inner maximum covers a view
    // without any rows.
    topLeft_.y = std::max(std::min(topLeft_.y, delta.y), delta.y - std::max(size.y - 1, 0));
    SetCursor(delta.x - topLeft_.x, delta.y - topLeft_.y);
}

void THelpViewer::Draw() {
    KeepCursorInSight();
    const CrossRef* selected = SelectedLink();
    for (int row = 0; row < size.y; ++row) {
        std::string text = topic_->GetLine(topLeft_.y + row);
        std::replace(text.begin(), text.end(), kUnbreakableBlank, ' ');

        TDrawBuffer line(GetColor(kText));
        line.MoveStr(-topLeft_.x, text, GetColor(kText));
        for (const CrossRef& ref : topic_->CrossRefs()) {
            if (ref.at.y != topLeft_.y + row) continue;
            // Comparing addresses works because SelectedLink points into this same list.
            const Color color = ref.IsMarking() ? kMarkedText : &ref == selected ? kSelectedLink : kLink;
            line.MoveAttr(ref.at.x - topLeft_.x, GetColor(color), ref.length);
        }
        WriteLine(row, line);
    }
}

// The column before a link counts as a part of it.
const CrossRef* THelpViewer::SelectedLink() const {
    for (const CrossRef& ref : topic_->CrossRefs()) {
        // A link at column 5 with length 4 is selected from column 4 to 8. If another begins at 9,
        // column 8 belongs to whichever is stored first.
        if (ref.IsLink() && ref.at.y == delta.y && delta.x >= ref.at.x - 1 && delta.x < ref.at.x + ref.length)
            return &ref;
    }
    return nullptr;
}

void THelpViewer::MoveToLink(bool forwards) {
    std::vector<TPoint> links;
    for (const CrossRef& ref : topic_->CrossRefs()) {
        if (ref.IsLink()) links.push_back(ref.at);
    }
    if (links.empty()) return;
    if (!forwards) std::reverse(links.begin(), links.end());

    const CrossRef* selected = SelectedLink();
    // Starting from the link's own beginning keeps a cursor in front of it or inside it from
    // finding the same link again.
    const TPoint from = selected ? selected->at : delta;
    // The first match is the nearest one if the references are stored in the order of the text;
    // going backwards, the list has been reversed for this.
    const auto next = std::find_if(links.begin(), links.end(),
                                   [&](TPoint link) { return forwards ? IsBefore(from, link) : IsBefore(link, from); });
    // Past the end it goes round: with links in rows 2, 5 and 9, the one after 9 is 2, and the one
    // before 2 is 9.
    const TPoint target = next == links.end() ? links.front() : *next;
    ScrollTo(target.x, target.y);
}

void THelpViewer::FollowLink() {
    // The topic's number is passed as a value, since the link itself goes away with the old topic.
    if (const CrossRef* link = SelectedLink()) SwitchToTopic(link->topic);
}

void THelpViewer::ShowOtherTopic(HelpId context) {
    // Asking for the topic on show must not add a second visit to the history.
    if (context != Context()) SwitchToTopic(context);
}

void THelpViewer::HandleEvent(TEvent& event) {
    TScroller::HandleEvent(event);
    if (event.what == EventKind::MouseDown && event.buttons.Has(MouseButton::Left)) {
        HandleClick(event);
        ClearEvent(event);
    } else if ((event.what == EventKind::KeyDown && HandleKey(event.keyCode)) ||
               (event.what == EventKind::Command && HandleCommand(event.command))) {
        ClearEvent(event);
    }
}

bool THelpViewer::HandleKey(Key key) {
    switch (key) {
        // Closing is left to whoever handles the command; the viewer does not close anything
        // itself.
        case Key::Esc: PutCommand(Cmd::Close); return true;
        case Key::Tab:
        case Key::CtrlRight: return HandleCommand(Cmd::HelpNextLink);
        case Key::ShiftTab:
        case Key::CtrlLeft: return HandleCommand(Cmd::HelpPreviousLink);
        case Key::Enter: return HandleCommand(Cmd::HelpFollowLink);
        case Key::AltF1: return HandleCommand(Cmd::HelpBack);
        default: return false;
    }
}

bool THelpViewer::HandleCommand(CommandId command) {
    switch (command) {
        case Cmd::HelpFollowLink: FollowLink(); return true;
        case Cmd::HelpNextLink: MoveToLink(true); return true;
        case Cmd::HelpPreviousLink: MoveToLink(false); return true;
        case Cmd::HelpBack: GoBack(); return true;
        case Cmd::HelpContents: ShowOtherTopic(Help::Contents); return true;
        case Cmd::HelpOnHelp: ShowOtherTopic(Help::UsingHelp); return true;
        default: return false;
    }
}

void THelpViewer::HandleClick(TEvent& event) {
    // This is read before the loop, because waiting overwrites the event. A double click moves the
    // cursor once and then follows the link there; a single one lets the cursor trail the mouse
    // while the button is held.
    const bool follows = event.doubleClick;
    do {
        // With the corner at column 10, row 40, a click on column 3, row 2 of the view means
        // column 13, row 42 of the text. The corner can move while scrolling, so this is worked
        // out on each pass.
        const TPoint cell = topLeft_ + MakeLocal(event.where);
        ScrollTo(cell.x, cell.y);
    } while (!follows && WaitMouseEvent(event, kMouseHeld));
    if (follows) FollowLink();
}

}  // namespace tui
