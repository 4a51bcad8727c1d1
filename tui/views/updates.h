#pragma once

namespace tui {

class TView;

// A registered view gets `PeriodicUpdate` from the idle loop every `updateInterval` ticks, until it is closed. With an
// interval of 0 it gets one on every idle pass but does not keep the program awake; see `WakeWithin`.
void RegisterUpdateView(TView* view);
// Of these views only the one registered last is updated.
void RegisterTopUpdateView(TView* view);
void UnregisterUpdateView(const TView* view);

// Updates the views that are due; the top view is among them only with `all`.
void UpdateViews(bool all);

}  // namespace tui
