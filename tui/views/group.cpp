#include "tui/views/group.h"

#include <algorithm>
#include <utility>

#include "resources/tui/commands.h"
#include "tui/views/command_set.h"

namespace tui {

using core::TPoint;
using core::TRect;

namespace {

constexpr EventMask kFocusedEvents{EventKind::KeyDown, EventKind::Paste, EventKind::Command};

TView* topView = nullptr;
std::vector<std::unique_ptr<TView>> destroyedViews;

bool Accepts(const TView& view, const TEvent& event) {
    if (view.GetState(State::Disabled) && event.Is(kMouseEvents | kFocusedEvents)) return false;
    if (event.what == EventKind::Paste) return view.eventMask.Has(EventKind::KeyDown);
    return event.Is(view.eventMask | EventKind::MouseMove);
}

// Runs its action when the scope that holds it is left, by a return or by an exception that is caught above.
template <class Action>
class TakeDownOnExit {
public:
    explicit TakeDownOnExit(Action action) : action_(std::move(action)) {}
    TakeDownOnExit(const TakeDownOnExit&) = delete;
    TakeDownOnExit& operator=(const TakeDownOnExit&) = delete;
    // A failure of the action on a plain return reaches the caller as it did before.
    ~TakeDownOnExit() noexcept(false) { action_(); }

private:
    Action action_;
};

}  // namespace

TGroup::TGroup(const TRect& bounds) : TView(bounds) {
    options.Set({Option::Selectable, Option::Buffered});
    eventMask = kAllEvents;
}

TGroup::~TGroup() {
    if (owner) owner->Delete(this);
    DestroySubViews();
}

// They go without a word: nothing is redrawn and no focus moves.
void TGroup::DestroySubViews() {
    current = nullptr;
    std::vector<SubView> leaving = std::exchange(subviews_, {});
    for (SubView& subview : leaving) subview.view->owner = nullptr;
    while (!leaving.empty()) leaving.pop_back();
}

void TGroup::Retire() {
    ForEach([](TView& view) { view.Retire(); });
    TView::Retire();
}

void TView::Destroy() {
    if (owner) destroyedViews.push_back(owner->Delete(this));
    if (life_) Retire();
}

void DeleteDestroyedViews() {
    // A destructor may destroy further views.
    while (!destroyedViews.empty()) std::exchange(destroyedViews, {});
}

// Membership

void TGroup::Add(TView& view, std::unique_ptr<TView>&& owned, const TView* target) {
    AwakenLoaded(view);
    if (view.options.Has(Option::CenterX)) view.origin.x = std::max(size.x - view.size.x, 0) / 2;
    if (view.options.Has(Option::CenterY)) view.origin.y = std::max(size.y - view.size.y, 0) / 2;

    const bool visible = view.GetState(State::Visible);
    view.Hide();
    view.owner = this;
    subviews_.push_back({&view, std::move(owned)});
    Reorder(&view, target);
    if (visible) view.Show();
    if (GetState(State::Active)) view.SetState(State::Active, true);
}

void TGroup::Attach(TView& view) {
    if (!view.owner) Add(view, nullptr, First());
}

std::unique_ptr<TView> TGroup::Delete(TView* view) {
    if (!view || view->owner != this) return nullptr;

    const bool visible = view->GetState(State::Visible);
    view->Hide();
    if (current == view) SetCurrent(FirstMatch(State::Visible, Option::Selectable));
    // A view stays selected behind a modal one.
    if (view->GetState(State::Selected)) view->SetState(State::Selected, false);
    const auto place = subviews_.begin() + (IndexOf(view) - 1);
    std::unique_ptr<TView> owned = std::move(place->owned);
    subviews_.erase(place);
    view->owner = nullptr;
    if (visible) view->Show();
    return owned;
}

void TGroup::Reorder(const TView* view, const TView* target) {
    const auto place = subviews_.begin() + (IndexOf(view) - 1);
    SubView moved = std::move(*place);
    subviews_.erase(place);
    const int targetIndex = IndexOf(target);
    subviews_.insert(targetIndex > 0 ? subviews_.begin() + (targetIndex - 1) : subviews_.end(), std::move(moved));
}

TView* TGroup::At(int index) const {
    return index >= 1 && index <= Count() ? subviews_[static_cast<std::size_t>(index - 1)].view : nullptr;
}

int TGroup::IndexOf(const TView* view) const {
    for (int index = 1; index <= Count(); ++index) {
        if (At(index) == view) return index;
    }
    return 0;
}

void TGroup::ForEach(const std::function<void(TView&)>& action) const {
    FirstThat([&](TView& view) {
        action(view);
        return false;
    });
}

TView* TGroup::FirstThat(const std::function<bool(TView&)>& test) const {
    std::vector<ViewRef<>> views;
    views.reserve(subviews_.size());
    for (const SubView& subview : subviews_) views.emplace_back(subview.view);
    for (TView* view : views) {
        if (view && view->owner == this && test(*view)) return view;
    }
    return nullptr;
}

TView* TGroup::LastThat(const std::function<bool(TView&)>& test) const {
    TView* last = nullptr;
    ForEach([&](TView& view) { last = test(view) ? &view : last; });
    return last;
}

TView* TGroup::FirstMatch(States states, Options wanted) const {
    return FirstThat([=](TView& view) { return view.state.Has(states) && view.options.Has(wanted); });
}

// Focus and selection

void TGroup::SetCurrent(TView* view, SelectMode mode) {
    if (current == view) return;

    const DrawLock lock(this);
    const bool focused = GetState(State::Focused);
    if (current && focused) current->SetState(State::Focused, false);
    if (current && mode != SelectMode::Enter) current->SetState(State::Selected, false);
    if (view && mode != SelectMode::Leave) view->SetState(State::Selected, true);
    if (view && focused) view->SetState(State::Focused, true);
    current = view;
}

bool TGroup::RunsModalView() const { return current && current->GetState({State::Modal, State::Visible}); }

// A window that opens or closes behind a modal view must not take the focus from it.
//
// Selecting the view may show a selectable view of its own, which asks again before the first choice is made; that
// question is answered by the choice under way, or it would never end.
void TGroup::ResetCurrent() {
    if (resettingCurrent_ || RunsModalView()) return;
    resettingCurrent_ = true;
    SetCurrent(FirstMatch(State::Visible, Option::Selectable));
    resettingCurrent_ = false;
}

TView* TGroup::FindNext(bool forwards) const {
    const int start = IndexOf(current) - 1;
    for (int distance = 1; start >= 0 && distance < Count(); ++distance) {
        TView* view = At((start + (forwards ? distance : Count() - distance)) % Count() + 1);
        if (view->GetState(State::Visible) && !view->GetState(State::Disabled) &&
            view->options.Has(Option::Selectable)) {
            return view;
        }
    }
    return nullptr;
}

bool TGroup::FocusNext(bool forwards) {
    TView* next = FindNext(forwards);
    return !next || next->Focus();
}

void TGroup::SelectNext(bool forwards) {
    if (TView* next = FindNext(forwards)) next->Select();
}

void TGroup::SetState(State bit, bool enable) {
    TView::SetState(bit, enable);
    switch (bit) {
        case State::Active:
        case State::Dragging: {
            const DrawLock lock(this);
            ForEach([=](TView& view) { view.SetState(bit, enable); });
            break;
        }
        case State::Focused:
            if (current) current->SetState(bit, enable);
            break;
        case State::Exposed:
            ForEach([=](TView& view) {
                if (view.GetState(State::Visible)) view.SetState(bit, enable);
            });
            break;
        default: break;
    }
}

void TGroup::ResetCursor() {
    if (current) {
        current->ResetCursor();
    } else {
        TView::ResetCursor();
    }
}

HelpId TGroup::GetHelpCtx() const {
    const HelpId context = current ? current->GetHelpCtx() : kNoHelp;
    return context != kNoHelp ? context : TView::GetHelpCtx();
}

// Drawing

TRect TGroup::Clip() const {
    TRect clip = GetExtent();
    if (clip_) clip.Intersect(*clip_);
    return clip;
}

void TGroup::Draw() { Redraw(); }

void TGroup::Redraw() { DrawSubViews(1); }

void TGroup::DrawSubViews(int first) {
    const bool wasDrawing = std::exchange(drawing_, true);
    for (int index = first; index <= Count(); ++index) At(index)->DrawView();
    drawing_ = wasDrawing;
}

void TGroup::DrawArea(const TRect& area, int first) {
    const std::optional<TRect> outerClip = std::exchange(clip_, area);
    DrawSubViews(first);
    clip_ = outerClip;
}

// While the group is being drawn there is nothing to put off, and an `Unlock` would start the drawing anew.
void TGroup::Lock() {
    if (lockCount_ > 0 || (options.Has(Option::Buffered) && !drawing_)) ++lockCount_;
}

void TGroup::Unlock() {
    if (lockCount_ > 0 && --lockCount_ == 0) DrawView();
}

void TGroup::ChangeBounds(const TRect& bounds) {
    const TPoint delta = bounds.Size() - size;
    if (delta == TPoint{}) return TView::ChangeBounds(bounds);

    SetBounds(bounds);
    ++lockCount_;
    ForEach([delta](TView& view) { view.FollowOwner(delta); });
    Unlock();
}

// Dialog data

int TGroup::DataSize() const {
    int count = 0;
    ForEach([&](TView& view) { count += view.DataSize(); });
    return count;
}

void TGroup::GetData(DialogData& data) const {
    for (int index = Count(); index >= 1; --index) At(index)->GetData(data);
}

void TGroup::SetData(DialogData& data) {
    for (int index = Count(); index >= 1; --index) At(index)->SetData(data);
}

// Events

void TGroup::HandleEvent(TEvent& event) {
    if (!event.Is(eventMask)) return;
    TView::HandleEvent(event);

    if (event.Is(kFocusedEvents)) {
        Offer(event, Phase::PreProcess);
        phase = Phase::Focused;
        Deliver(current, event);
        Offer(event, Phase::PostProcess);
    } else if (event.Is(kMouseEvents)) {
        phase = Phase::Focused;
        Deliver(FirstThat([&](TView& view) { return view.GetState(State::Visible) && view.MouseInView(event.where); }),
                event);
    } else {
        Offer(event, Phase::Focused);
    }
}

void TGroup::Offer(TEvent& event, Phase toWhom) {
    if (event.Empty()) return;
    Options wanted;
    wanted.Set(Option::PreProcess, toWhom == Phase::PreProcess);
    wanted.Set(Option::PostProcess, toWhom == Phase::PostProcess);
    FirstThat([&](TView& view) {
        // Set for each view, since a handler's own messages change it.
        phase = toWhom;
        if (view.options.Has(wanted)) Deliver(&view, event);
        return event.Empty();
    });
}

void TGroup::Deliver(TView* view, TEvent& event) {
    if (view && Accepts(*view, event)) view->HandleEvent(event);
}

void TGroup::EventError(TEvent& event) {
    if (owner) owner->EventError(event);
}

// Modal execution

CommandId TGroup::Execute() {
    do {
        endState = kNoCommand;
        while (endState == kNoCommand) {
            TEvent event;
            GetEvent(event);
            if (!event.Empty()) HandleEvent(event);
            if (!event.Empty()) EventError(event);
            EventDone();
            if (Life().expired()) return Cmd::Cancel;
        }
    } while (!Valid(endState));
    return endState;
}

void TGroup::EndModal(CommandId command) {
    if (GetState(State::Modal)) {
        endState = command;
    } else {
        TView::EndModal(command);
    }
}

bool TGroup::Valid(CommandId command) {
    if (command == Cmd::ReleasedFocus) {
        return !current || !current->options.Has(Option::Validate) || current->Valid(command);
    }
    return !FirstThat([command](TView& view) { return !view.Valid(command); });
}

CommandId TGroup::ExecView(TView* view) { return view ? ExecView(*view) : Cmd::Cancel; }

CommandId TGroup::ExecView(TView& view) {
    if (!view.owner && owner && owner->RunsModalView() && owner->current != this) return ExecInOwner(view);

    const Options savedOptions = view.options;
    const bool guest = !view.owner;
    const bool hadCurrent = current != nullptr;
    const ViewRef<> savedCurrent = current;
    const TCommandSet savedCommands = GetCommands();
    TView* const savedTop = std::exchange(topView, &view);

    view.options.Clear(Option::Selectable);
    view.SetState(State::Modal, true);
    AwakenLoaded(view);
    SetCurrent(&view, SelectMode::Enter);
    Attach(view);

    // Taken down also when a shortage of memory leaves the view for a caller that refuses it and goes on. As a
    // destructor it runs only while such a caller's handler is being reached: with none, the program stops where
    // memory ran out, with nothing unwound.
    const TakeDownOnExit takeDown([&] {
        const bool stillThere = savedCurrent && savedCurrent->owner == this;
        const bool keptSelection = stillThere && savedCurrent->GetState(State::Selected);
        SetCurrent(stillThere ? savedCurrent.Get() : nullptr, keptSelection ? SelectMode::Leave : SelectMode::Normal);
        if (guest) Delete(&view);
        view.SetState(State::Modal, false);
        view.options = savedOptions;
        topView = savedTop;
        // The commands of a window that has closed meanwhile must not come back.
        if (stillThere || !hadCurrent) SetCommands(savedCommands);
        RestoreFocus();
    });
    return view.Execute();
}

// A modal view that runs in front of this group would cover the new one and keep the focus from it.
CommandId TGroup::ExecInOwner(TView& view) {
    view.origin += origin;
    const CommandId result = owner->ExecView(view);
    view.origin -= origin;
    return result;
}

void TGroup::RestoreFocus() {
    // Windows may have opened or closed meanwhile.
    if (!current || current->options.Has(Option::TopSelect)) ResetCurrent();
    if (!topView && current && !current->GetState(State::Focused)) Focus();
}

TView* TheTopView() { return topView; }

}  // namespace tui
