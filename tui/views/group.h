#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <vector>

#include "tui/views/view.h"

namespace tui {

// Whom a group is offering a key or command to.
enum class Phase { Focused, PreProcess, PostProcess };

// A modal view takes the focus from the current view and leaves it selected.
enum class SelectMode { Normal, Enter, Leave };

// A view made of other views. It keeps them in order from front to back, routes events to them, and can run a modal
// loop.
class TGroup : public TView {
public:
    explicit TGroup(const core::TRect& bounds);
    explicit TGroup(core::TStream& stream);
    ~TGroup() override;
    void Store(core::TStream& stream) const override;
    void Awaken() override;
    // Awakens a loaded tree that has not been awakened yet.
    static void AwakenLoaded(TView& view);

    // Takes over a view and puts it in front of all others: `auto* bar = Insert(std::make_unique<TScrollBar>(bounds))`.
    template <std::derived_from<TView> View>
    View* Insert(std::unique_ptr<View> view) {
        return InsertBefore(std::move(view), First());
    }

    // In front of `target`, or behind all others if that is null.
    template <std::derived_from<TView> View>
    View* InsertBefore(std::unique_ptr<View> view, TView* target) {
        View* inserted = view.get();
        if (inserted) Add(*inserted, std::move(view), target);
        return inserted;
    }

    // Shows a view that stays the caller's, such as a progress box on the stack. It leaves when it is destroyed.
    void Attach(TView& view);
    // Takes a view out and hands it back; null for one that was only attached. See also `TView::Destroy`.
    std::unique_ptr<TView> Delete(TView* view);

    int Count() const { return static_cast<int>(subviews_.size()); }
    TView* First() const { return At(1); }
    TView* Last() const { return At(Count()); }
    // Positions count from 1 at the front; 0 and null stand for none.
    TView* At(int index) const;
    int IndexOf(const TView* view) const;

    // From front to back. The action may insert, remove and reorder views; those that have left are passed over.
    void ForEach(const std::function<void(TView&)>& action) const;
    TView* FirstThat(const std::function<bool(TView&)>& test) const;
    TView* LastThat(const std::function<bool(TView&)>& test) const;
    TView* FirstMatch(States states, Options wanted) const;

    // The front-most subview of a type.
    template <std::derived_from<TView> View>
    View* Find() const {
        return static_cast<View*>(FirstThat([](TView& view) { return dynamic_cast<View*>(&view) != nullptr; }));
    }

    void SetCurrent(TView* view, SelectMode mode = SelectMode::Normal);
    void ResetCurrent();
    // Forwards is from front to back, so against the order of insertion: Tab is `FocusNext(false)`.
    TView* FindNext(bool forwards) const;
    bool FocusNext(bool forwards);
    void SelectNext(bool forwards);

    void Draw() override;
    // Has every subview draw itself.
    virtual void Redraw();
    // Puts all drawing off until the last `Unlock`, which draws the group once; see `DrawLock`.
    void Lock();
    void Unlock();

    void ChangeBounds(const core::TRect& bounds) override;
    void SetState(State bit, bool enable) override;
    void ResetCursor() override;
    HelpId GetHelpCtx() const override;

    int DataSize() const override;
    void GetData(DialogData& data) const override;
    void SetData(DialogData& data) override;

    void HandleEvent(TEvent& event) override;
    // Gets the events that nobody handled.
    virtual void EventError(TEvent& event);
    CommandId Execute() override;
    void EndModal(CommandId command) override;
    bool Valid(CommandId command) override;
    // Runs a view modally in this group and gives the command that ended it. A view that has no owner is attached
    // meanwhile. Null gives `Cmd::Cancel`.
    CommandId ExecView(TView& view);
    CommandId ExecView(TView* view);

    TView* current = nullptr;
    Phase phase = Phase::Focused;
    CommandId endState = kNoCommand;

protected:
    // A reference to a subview, stored as its 16-bit position. One of another type fails the stream.
    template <std::derived_from<TView> View>
    void GetSubViewPtr(core::TStream& stream, View*& view) {
        view = static_cast<View*>(ReadSubView(stream, [](TView* found) { return !!dynamic_cast<View*>(found); }));
    }
    void PutSubViewPtr(core::TStream& stream, const TView* view) const;

    void Retire() override;
    // Destroys the subviews now, for a destructor whose members they still need.
    void DestroySubViews();
    // The cells that the subviews draw into, line by line. Only the program has any: the screen's.
    virtual std::span<Cell> Image() { return {}; }
    // The modal loop calls this when it has finished with an event.
    virtual void EventDone() {}

private:
    friend class TView;
    friend class Painter;

    struct SubView {
        TView* view;
        std::unique_ptr<TView> owned;
    };

    void Add(TView& view, std::unique_ptr<TView>&& owned, const TView* target);
    void Reorder(const TView* view, const TView* target);
    void LoadSubViews(core::TStream& stream);
    TView* ReadSubView(core::TStream& stream, bool (*isWanted)(TView*)) const;
    core::TRect Clip() const;
    void DrawSubViews(int first);
    void DrawArea(const core::TRect& area, int first);
    void Offer(TEvent& event, Phase toWhom);
    void Deliver(TView* view, TEvent& event);
    bool RunsModalView() const;
    CommandId ExecInOwner(TView& view);
    void RestoreFocus();

    std::vector<SubView> subviews_;
    std::optional<core::TRect> clip_;  // the part that is being redrawn, if not all
    int lockCount_ = 0;
    bool drawing_ = false;
    bool dormant_ = false;
    bool resettingCurrent_ = false;
};

// Keeps a group locked for a scope.
class DrawLock {
public:
    explicit DrawLock(TGroup* group) : group_(group) {
        if (group) group->Lock();
    }
    DrawLock(const DrawLock&) = delete;
    DrawLock& operator=(const DrawLock&) = delete;
    ~DrawLock() {
        if (group_) group_->Unlock();
    }

private:
    ViewRef<TGroup> group_;
};

// The view that `ExecView` is running; null in the main loop.
TView* TheTopView();

// Deletes the views on which `Destroy` was called. The program does this between the events of its main loop.
void DeleteDestroyedViews();

}  // namespace tui
