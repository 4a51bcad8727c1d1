/*
 * Shows a caption that stands for another view, `link`, and lights up while that view has the
 * focus. Clicks and the hot key are passed on as a request to focus `link`, and broadcasts about
 * focus changes make the label look at the state of `link` again.
 */
#include "tui/dialogs/label.h"

#include "core/streams/stream.h"
#include "resources/tui/commands.h"
#include "tui/dialogs/control.h"

using namespace core;

namespace tui {
namespace {

enum Color { kNormal = 1, kLight, kNormalHotKey, kLightHotKey };
constexpr std::uint8_t kPalette[] = {7, 8, 9, 9};

}  // namespace

TLabel::TLabel(const TRect& bounds, std::string caption, TView* control)
    : TStaticText(bounds, std::move(caption)), link(control), light(control && control->GetState(State::Focused)) {
    options.Set({Option::PreProcess, Option::PostProcess});
    eventMask.Set(EventKind::Broadcast);
}

// `light` is not stored, so a loaded label starts unlit until a focus broadcast arrives.
TLabel::TLabel(TStream& stream) : TStaticText(stream) { GetPeerViewPtr(stream, link); }

void TLabel::Store(TStream& stream) const {
    TStaticText::Store(stream);
    PutPeerViewPtr(stream, link);
}

void TLabel::Draw() {
    const ColorPair colors = light ? GetColors(kLight, kLightHotKey) : GetColors(kNormal, kNormalHotKey);
    TDrawBuffer line(colors.normal);
    line.MoveCStr(1, text, colors);
    if (light && ShowMarkers()) line[0].ch = kSelectedMarkers.left;
    WriteLine(0, line);
}

Palette TLabel::GetPalette() const { return kPalette; }

void TLabel::HandleEvent(TEvent& event) {
    TStaticText::HandleEvent(event);
    if (event.what == EventKind::MouseDown || (event.Is(EventKind::KeyDown) && IsHotKey(*this, text, event.keyCode))) {
        FocusLink(event);
    } else if (link && (event.IsBroadcast(Cmd::ReceivedFocus) || event.IsBroadcast(Cmd::ReleasedFocus))) {
        light = link->GetState(State::Focused);
        DrawView();
    }
}

void TLabel::FocusLink(TEvent& event) {
    if (link && link->options.Has(Option::Selectable) && !link->GetState(State::Disabled)) link->Focus();
    // The event is used up even when the link is absent, disabled or not selectable.
    ClearEvent(event);
}

}  // namespace tui
