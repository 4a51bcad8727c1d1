#pragma once

#include <concepts>
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string_view>

#include "core/objects/geometry.h"
#include "core/objects/object.h"
#include "core/time/tick_timer.h"
#include "host/flags.h"
#include "tui/events/event.h"
#include "tui/resources/ids.h"
#include "tui/views/draw_buffer.h"
#include "tui/views/view_ref.h"

namespace tui {

class DialogData;
class TGroup;

enum class State : std::uint16_t {
    Visible = 0x001,
    CursorVisible = 0x002,
    BlockCursor = 0x004,
    Shadow = 0x008,
    Active = 0x010,    // part of the selected window
    Selected = 0x020,  // its owner's current view
    Focused = 0x040,   // selected, and so are all its owners
    Dragging = 0x080,
    Disabled = 0x100,
    Modal = 0x200,
    Default = 0x400,
    Exposed = 0x800,  // visible, and so are all its owners up to the screen
};

enum class Option : std::uint16_t {
    Selectable = 0x0001,
    TopSelect = 0x0002,    // selecting brings it to the front
    FirstClick = 0x0004,   // it also handles the click that selects it
    Framed = 0x0008,       // the window's frame draws a line around it
    PreProcess = 0x0010,   // it sees keys and commands before the focused view
    PostProcess = 0x0020,  // it sees those that the focused view leaves
    Buffered = 0x0040,     // a group that can be locked
    Tileable = 0x0080,
    CenterX = 0x0100,
    CenterY = 0x0200,
    Validate = 0x0400,  // it must answer `Valid(Cmd::ReleasedFocus)` before the focus leaves
    HiddenText = 0x0800,
    Versioned = 0x1000,  // its stored form has the newer fields
    VersionedToo = 0x2000,
};

// The edges that follow when the owner changes its size.
enum class Grow : std::uint8_t { Left = 0x01, Top = 0x02, Right = 0x04, Bottom = 0x08, Relative = 0x10 };

enum class Drag : std::uint8_t {
    Move = 0x01,
    Grow = 0x02,
    LimitLeft = 0x10,
    LimitTop = 0x20,
    LimitRight = 0x40,
    LimitBottom = 0x80,
};

using States = host::Flags<State>;
using Options = host::Flags<Option>;
using GrowMode = host::Flags<Grow>;
using DragMode = host::Flags<Drag>;

inline constexpr Options kCentered{Option::CenterX, Option::CenterY};
inline constexpr GrowMode kGrowWithOwner{Grow::Right, Grow::Bottom};
inline constexpr GrowMode kGrowAll{Grow::Left, Grow::Top, Grow::Right, Grow::Bottom};

// Maps a view's colours, counted from 1, to those of its owner. An empty palette passes them on unchanged.
using Palette = std::span<const std::uint8_t>;

struct SizeRange {
    core::TPoint min;
    core::TPoint max;
};

// How `TView::HandleEvent` feeds a view the text pasted into the terminal. A view may handle `EventKind::Paste`
// instead.
enum class PasteMode {
    None,
    Line,  // as typed characters, line ends and tabs as blanks
    Text,  // as typed characters, with Enter and Tab
};

// A rectangle of cells inside a group: the base of everything on the screen.
class TView : public core::TObject {
public:
    explicit TView(const core::TRect& bounds);
    explicit TView(core::TStream& stream);
    TView(const TView&) = delete;
    TView& operator=(const TView&) = delete;
    ~TView() override;
    void Store(core::TStream& stream) const override;

    // Called once on every view of a loaded tree, when the tree is first checked or inserted.
    virtual void Awaken() {}
    // Takes the view off the screen for good. References to it are null from now on, but the object lives until the
    // program has finished with the event in hand, so a view may do this to itself.
    void Destroy();

    // Place and size
    core::TRect GetBounds() const { return {origin, origin + size}; }
    core::TRect GetExtent() const { return {{}, size}; }
    core::TRect GetClipRect() const;
    void SetBounds(const core::TRect& bounds);
    virtual SizeRange SizeLimits() const;
    // The bounds that follow from `growMode` now that the owner has grown by `delta`.
    virtual core::TRect CalcBounds(core::TPoint delta);
    virtual void ChangeBounds(const core::TRect& bounds);
    // Moves and resizes within the size limits, and redraws what that uncovers.
    void Locate(core::TRect bounds);
    void MoveTo(int x, int y);
    void GrowTo(int width, int height);
    // Lets the user move or resize the view, by mouse if the event is a click, else by keys. False when Esc undid it.
    bool DragView(const TEvent& event, DragMode mode, const core::TRect& limits, const SizeRange& sizes);
    core::TPoint MakeGlobal(core::TPoint local) const;
    core::TPoint MakeLocal(core::TPoint global) const;
    bool MouseInView(core::TPoint where) const;

    // Drawing. Others call `DrawView`; `Draw` paints the whole view with the write routines, which clip.
    virtual void Draw();
    void DrawView();
    bool Exposed() const;
    virtual Palette GetPalette() const { return {}; }
    Attr GetColor(int color) const;
    ColorPair GetColors(int normal, int highlighted) const { return {GetColor(normal), GetColor(highlighted)}; }
    // `height` lines of `width` cells each, one after another in `cells`.
    void WriteBuf(int x, int y, int width, int height, std::span<const Cell> cells);
    // The same cells on each of `height` lines.
    void WriteLine(int x, int y, int width, int height, std::span<const Cell> cells);
    void WriteLine(int y, const TDrawBuffer& line) { WriteLine(0, y, size.x, 1, line); }
    void WriteStr(int x, int y, std::string_view text, int color);

    // The text cursor
    void SetCursor(int x, int y);
    void ShowCursor() { SetState(State::CursorVisible, true); }
    void HideCursor() { SetState(State::CursorVisible, false); }
    void BlockCursor() { SetState(State::BlockCursor, true); }
    void NormalCursor() { SetState(State::BlockCursor, false); }
    void DrawCursor();
    virtual void ResetCursor();

    // State, focus and order
    bool GetState(States all) const { return state.Has(all); }
    virtual void SetState(State bit, bool enable);
    void Show();
    void Hide();
    void Select();
    // Selects the view and its owners, unless a view that would lose the focus refuses.
    bool Focus();
    void MakeFirst();
    // A null target means behind all others.
    void PutInFrontOf(TView* target);
    // The sibling behind this view; null for the last one.
    TView* NextView() const;
    // The view that runs the innermost modal loop.
    TView* TopView();
    virtual HelpId GetHelpCtx() const;

    // Events
    virtual void HandleEvent(TEvent& event);
    // Marks the event as handled, by this view.
    void ClearEvent(TEvent& event);
    // Sleeps until there is an event or a timer is due, so the event may be empty.
    virtual void GetEvent(TEvent& event);
    // The same without sleeping, for use between the steps of long work.
    void PollEvent(TEvent& event);
    virtual void PutEvent(const TEvent& event);
    void PutCommand(CommandId command, EventInfo info = {});
    void WaitKeyDown(TEvent& event);
    // Waits for an event of these kinds; false when the button is released instead.
    bool WaitMouseEvent(TEvent& event, EventMask kinds);
    virtual PasteMode GetPasteMode() const { return PasteMode::None; }

    // Modal execution
    virtual CommandId Execute();
    virtual void EndModal(CommandId command);
    // Whether the view agrees to end with this command.
    virtual bool Valid(CommandId command);

    // Dialog data; the size counts values.
    virtual int DataSize() const { return 0; }
    virtual void GetData(DialogData&) const {}
    virtual void SetData(DialogData&) {}

    // See updates.h.
    virtual void PeriodicUpdate() {}
    // The language has changed.
    virtual void ReloadTexts() {}

    // Ends when the view is closed; for `ViewRef`.
    std::weak_ptr<const void> Life() const { return life_; }

    TGroup* owner = nullptr;
    core::TPoint origin;
    core::TPoint size;
    core::TPoint cursor;
    GrowMode growMode;
    DragMode dragMode = Drag::LimitTop;
    HelpId helpCtx = kNoHelp;
    States state = State::Visible;
    Options options;
    EventMask eventMask{EventKind::MouseDown, EventKind::KeyDown, EventKind::Command};
    core::TTickTimer updateTimer;
    int updateInterval = 0;

protected:
    // Reads a reference to a sibling, which is set once the owner has loaded all its views.
    template <std::derived_from<TView> Peer>
    void GetPeerViewPtr(core::TStream& stream, Peer*& peer) {
        peer = nullptr;
        ReadPeerIndex(stream, [&peer](TView* view) { return (peer = dynamic_cast<Peer*>(view)) != nullptr; });
    }
    void PutPeerViewPtr(core::TStream& stream, const TView* peer) const;

    // Called by `Destroy` on the view and all inside it, to give up at once what must not wait for the destructor.
    virtual void Retire();

private:
    friend class TGroup;

    struct Placement;

    void ReadPeerIndex(core::TStream& stream, std::function<bool(TView*)> assign);
    core::TRect WithShadow(core::TRect area) const;
    void DrawUnderRect(const core::TRect& area);
    void VisibilityChanged(bool visible);
    bool CursorCellShows() const;
    void TypePasted(TEvent& event);
    void FollowOwner(core::TPoint delta);

    std::shared_ptr<const void> life_ = std::make_shared<char>();
    std::unique_ptr<Placement> placement_;
};

// Has a view handle an event at once, and gives its answer: the view that cleared the event, or what it passed to
// `TEvent::Answer`. Empty when nobody handled it or there is no receiver.
EventInfo Message(TView* receiver, EventKind what, CommandId command, EventInfo info = {});

inline EventInfo SendCommand(TView* receiver, CommandId command, EventInfo info = {}) {
    return Message(receiver, EventKind::Command, command, std::move(info));
}

inline EventInfo Broadcast(TView* receiver, CommandId command, EventInfo info = {}) {
    return Message(receiver, EventKind::Broadcast, command, std::move(info));
}

// Whether the receiver handled the key.
bool SendKey(TView* receiver, host::Key key);

// The columns to the right of a view, and the lines below it, that its shadow covers.
core::TPoint& ShadowSize();

}  // namespace tui
