#pragma once

#include <functional>
#include <vector>

#include "tui/views/view.h"

namespace test {

// A view that fills itself with one character, records the events that reach it, and does what the test tells it.
class ProbeView : public tui::TView {
public:
    explicit ProbeView(const core::TRect& bounds = {1, 1, 2, 2}, char fill = 'x', tui::Options extra = {})
        : TView(bounds), fill_(fill) {
        options.Set(extra);
        // Broadcasts are added to the kinds of event that the base class already lets through.
        eventMask.Set(tui::EventKind::Broadcast);
    }

    void Draw() override {
        tui::TDrawBuffer line;
        line.MoveChar(0, fill_, kAttr, size.x);
        WriteLine(0, 0, size.x, size.y, line);
    }

    void HandleEvent(tui::TEvent& event) override {
        // The base class goes first, so an event that it uses up is not recorded. The handler
        // below is called even then, and since the record is a copy made earlier, a handler that
        // clears the event does not change it.
        TView::HandleEvent(event);
        if (!event.Empty()) events.push_back(event);
        if (onEvent) onEvent(event);
    }

    void PeriodicUpdate() override { ++updates; }
    bool Valid(tui::CommandId) override { return valid; }
    tui::PasteMode GetPasteMode() const override { return pasteMode; }

    // Gives the recorded key presses in order of arrival and leaves out other events.
    std::vector<tui::Key> Keys() const {
        std::vector<tui::Key> keys;
        for (const tui::TEvent& event : events) {
            if (event.what == tui::EventKind::KeyDown) keys.push_back(event.keyCode);
        }
        return keys;
    }

    static constexpr tui::Attr kAttr = 0x1F;

    std::function<void(tui::TEvent&)> onEvent;
    std::vector<tui::TEvent> events;
    tui::PasteMode pasteMode = tui::PasteMode::None;
    bool valid = true;
    int updates = 0;

private:
    char fill_;
};

}  // namespace test
