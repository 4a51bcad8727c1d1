#include "tui/dialogs/button.h"

#include <algorithm>

#include "core/streams/stream.h"
#include "resources/tui/commands.h"
#include "tui/text/hot_text.h"
#include "tui/views/command_set.h"
#include "tui/views/glyphs.h"
#include "tui/views/group.h"

using namespace core;

namespace tui {
namespace {

enum Color { kNormal = 1, kDefault, kSelected, kDisabled, kNormalHotKey, kDefaultHotKey, kSelectedHotKey, kShadow };
constexpr std::uint8_t kPalette[] = {10, 11, 12, 13, 14, 34, 33, 15};

constexpr char kLowerHalfBlock = '\xDC';
constexpr char kFullBlock = '\xDB';
constexpr char kUpperHalfBlock = '\xDF';

}  // namespace

TButton::TButton(const TRect& bounds, std::string caption, CommandId pressed, ButtonFlags buttonFlags)
    : TView(bounds),
      title(std::move(caption)),
      command(pressed),
      flags(buttonFlags),
      amDefault(buttonFlags.Has(ButtonFlag::Default)) {
    options.Set({Option::Selectable, Option::FirstClick, Option::PreProcess, Option::PostProcess});
    eventMask.Set(EventKind::Broadcast);
    state.Set(State::Disabled, !CommandAvailable(command));
}

TButton::TButton(TStream& stream)
    : TView(stream),
      title(stream.ReadStr()),
      command(stream.Read<CommandId>()),
      flags(stream.Read<ButtonFlags>()),
      amDefault(stream.Read<bool>()) {
    state.Set(State::Disabled, !CommandAvailable(command));
}

void TButton::Store(TStream& stream) const {
    TView::Store(stream);
    stream.WriteStr(title);
    stream.Write(command);
    stream.Write(flags);
    stream.Write(amDefault);
}

void TButton::Press() {
    Broadcast(owner, Cmd::RecordHistory);
    if (flags.Has(ButtonFlag::Broadcast)) {
        Broadcast(owner, command, this);
    } else {
        PutCommand(command, this);
    }
}

void TButton::MakeDefault(bool enable) {
    if (flags.Has(ButtonFlag::Default)) return;
    Broadcast(owner, enable ? Cmd::GrabDefault : Cmd::ReleaseDefault, this);
    amDefault = enable;
    DrawView();
}

void TButton::SetState(State bit, bool enable) {
    TView::SetState(bit, enable);
    if (bit == State::Active || bit == State::Selected) DrawView();
    if (bit == State::Focused) MakeDefault(enable);
}

Palette TButton::GetPalette() const { return kPalette; }

TButton::Face TButton::CurrentFace() const {
    if (GetState(State::Disabled)) return {GetColors(kDisabled, kDisabled), kNoMarkers};
    if (GetState({State::Active, State::Selected})) return {GetColors(kSelected, kSelectedHotKey), kSelectedMarkers};
    if (GetState(State::Active) && amDefault) return {GetColors(kDefault, kDefaultHotKey), kDefaultMarkers};
    return {GetColors(kNormal, kNormalHotKey), kNoMarkers};
}

void TButton::Draw() { DrawState(false); }

void TButton::DrawState(bool down) {
    const Face face = CurrentFace();
    const Attr shadow = GetColor(kShadow);
    const bool casts = !down && !ShowMarkers();
    const int last = size.x - 1;

    for (int y = 0; y < size.y - 1; ++y) {
        TDrawBuffer line(face.colors.normal);
        line.MoveAttr(0, shadow, down ? 2 : 1);
        if (!down) line.MoveChar(last, !casts ? ' ' : y == 0 ? kLowerHalfBlock : kFullBlock, shadow);
        if (y == size.y / 2 - 1) DrawTitle(line, face, down);
        if (!down && ShowMarkers()) {
            line[1].ch = '[';
            line[last - 1].ch = ']';
        }
        WriteLine(y, line);
    }

    TDrawBuffer bottom(shadow);
    if (casts) bottom.MoveChar(2, kUpperHalfBlock, shadow, last - 1);
    WriteLine(size.y - 1, bottom);
}

void TButton::DrawTitle(TDrawBuffer& line, const Face& face, bool down) const {
    const int last = size.x - 1;
    const int shift = down ? 1 : 0;
    if (ShowMarkers() && !down) {
        line[0].ch = face.markers.left;
        line[last].ch = face.markers.right;
    } else if (!ShowMarkers() && face.markers != kNoMarkers) {
        line[1 + shift].ch = glyph::kRight;
        line[last - 1 + shift].ch = glyph::kLeft;
    }
    const int offset = flags.Has(ButtonFlag::LeftJustify) ? 1 : std::max((last - CStrLen(title) - 1) / 2, 1);
    line.MoveCStr(1 + offset + shift, title, face.colors);
}

void TButton::HandleEvent(TEvent& event) {
    const TRect face(1, 0, size.x - 1, size.y - 1);
    if (event.what == EventKind::MouseDown && !face.Contains(MakeLocal(event.where))) ClearEvent(event);
    if (flags.Has(ButtonFlag::GrabFocus)) TView::HandleEvent(event);

    switch (event.what) {
        case EventKind::MouseDown: return HandleClick(event);
        case EventKind::KeyDown: return HandleKey(event);
        case EventKind::Broadcast: return HandleBroadcast(event);
        default: return;
    }
}

void TButton::HandleClick(TEvent& event) {
    if (!GetState(State::Disabled)) {
        const TRect pressedFace(1, 0, size.x, size.y - 1);
        bool down = false;
        do {
            if (pressedFace.Contains(MakeLocal(event.where)) != down) DrawState(down = !down);
        } while (WaitMouseEvent(event, EventKind::MouseMove));
        if (down) {
            DrawState(false);
            Press();
        }
    }
    ClearEvent(event);
}

void TButton::HandleKey(TEvent& event) {
    const Key key = event.keyCode;
    const bool selected = GetState(State::Selected);
    if (IsHotKey(*this, title, key) || (selected && (event.CharCode() == ' ' || key == Key::Enter))) {
        Press();
        ClearEvent(event);
    } else if (selected && (key == Key::Right || key == Key::Down)) {
        event.keyCode = Key::Tab;
    } else if (selected && (key == Key::Left || key == Key::Up)) {
        event.keyCode = Key::ShiftTab;
    }
}

void TButton::HandleBroadcast(TEvent& event) {
    switch (event.command) {
        case Cmd::Default:
            if (!amDefault || GetState(State::Disabled)) return;
            Press();
            return ClearEvent(event);
        case Cmd::CommandSetChanged: SetState(State::Disabled, !CommandAvailable(command)); return DrawView();
        case Cmd::GrabDefault:
        case Cmd::ReleaseDefault:
            if (!flags.Has(ButtonFlag::Default)) return;
            amDefault = event.command == Cmd::ReleaseDefault;
            return DrawView();
        default: return;
    }
}

}  // namespace tui
