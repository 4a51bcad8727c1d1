#include "tui/views/updates.h"

#include <algorithm>
#include <vector>

#include "tui/events/wake_up.h"
#include "tui/views/view.h"

namespace tui {
namespace {

// The newest comes first in both lists.
std::vector<ViewRef<>> updateViews;
std::vector<ViewRef<>> topUpdateViews;
// An update that opens a box lets the idle loop run again, which must not enter the same update a second time.
std::vector<const TView*> beingUpdated;

void Register(std::vector<ViewRef<>>& views, TView* view) {
    std::erase_if(views, [view](const TView* listed) { return !listed || listed == view; });
    views.insert(views.begin(), view);
    WakeWithin(0);
}

void UpdateIfDue(const ViewRef<>& view) {
    if (!view || std::count(beingUpdated.begin(), beingUpdated.end(), view.Get()) > 0) return;
    if (view->updateInterval == 0 || core::TimerExpired(view->updateTimer)) {
        beingUpdated.push_back(view);
        view->PeriodicUpdate();
        beingUpdated.pop_back();
        if (!view) return;
        view->updateTimer = core::NewTimer(view->updateInterval);
    }
    if (view->updateInterval > 0) WakeWithin(core::RemainingTicks(view->updateTimer));
}

}  // namespace

void RegisterUpdateView(TView* view) { Register(updateViews, view); }

void RegisterTopUpdateView(TView* view) { Register(topUpdateViews, view); }

void UnregisterUpdateView(const TView* view) {
    const auto leaves = [view](const TView* listed) { return !listed || listed == view; };
    std::erase_if(updateViews, leaves);
    std::erase_if(topUpdateViews, leaves);
}

void UpdateViews(bool all) {
    UnregisterUpdateView(nullptr);
    // Updates may open and close views, so they work from copies.
    for (const ViewRef<>& view : std::vector(updateViews)) UpdateIfDue(view);
    if (all && !topUpdateViews.empty()) UpdateIfDue(ViewRef<>(topUpdateViews.front()));
}

}  // namespace tui
