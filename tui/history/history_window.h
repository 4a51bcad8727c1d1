#pragma once

#include <string>

#include "tui/history/history_list.h"
#include "tui/lists/list_viewer.h"
#include "tui/views/window.h"

namespace tui {

// The entries of one history list. Space pins an entry, Del deletes it, and typing searches.
class THistoryViewer : public TListViewer {
public:
    THistoryViewer(const core::TRect& bounds, TScrollBar* horizontalBar, TScrollBar* verticalBar, HistoryId id);

    std::string GetText(int item) const override;
    void FocusItem(int item) override;
    Palette GetPalette() const override;
    void HandleEvent(TEvent& event) override;

    const HistoryId historyId;

private:
    bool HandleKey(host::Key key);
    void FocusPinned(int direction);
    void DeleteFocused();
    bool SearchKey(host::Key key);
    void Search(const std::string& prefix, int from);
    void SetSearchLen(int length);

    int searchLen_ = 0;
};

// The pop-up window of a history button. It ends with `Cmd::Ok` when an entry was chosen.
class THistoryWindow : public TWindow {
public:
    THistoryWindow(const core::TRect& bounds, HistoryId id);

    std::string GetSelection() const;

    Palette GetPalette() const override;

    THistoryViewer* viewer = nullptr;
};

}  // namespace tui
