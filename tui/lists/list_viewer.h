#pragma once

#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>

#include "tui/views/view.h"

namespace tui {

class TScrollBar;

// With this option a double click presses the dialog's default button instead of selecting the item.
inline constexpr Option kDoubleClickPressesDefault = Option::HiddenText;

// `range` items in one or more columns, one of them focused. A derived type supplies their texts; one that also holds
// the items is ready made in list_box.h.
class TListViewer : public TView {
public:
    // Either bar may be null.
    TListViewer(const core::TRect& bounds, int columns, TScrollBar* horizontalBar, TScrollBar* verticalBar);
    explicit TListViewer(core::TStream& stream);

    void Store(core::TStream& stream) const override;

    // Asked only for items below `range`.
    virtual std::string GetText(int /*item*/) const { return {}; }
    // Whether the item is drawn in the colour of a selected one.
    virtual bool IsSelected(int item) const { return item == focused; }
    // Space or a double click: broadcasts `Cmd::ListItemSelected` to the owner.
    virtual void SelectItem(int item);
    // Focuses an item, scrolls it into sight and redraws. Every move of the focus comes through here.
    virtual void FocusItem(int item);
    // Focuses the item nearest to this number, if there is any.
    virtual void FocusItemNum(std::int64_t item);
    // Sets the number of items, keeps the focus among them, and redraws.
    void SetRange(int count);

    void ChangeBounds(const core::TRect& bounds) override;
    void Draw() override;
    Palette GetPalette() const override;
    void HandleEvent(TEvent& event) override;
    void SetState(State bit, bool enable) override;
    // The cells of one column: a marker, the text, and the divider.
    int ColumnWidth() const { return size.x / numCols + 1; }

    TScrollBar* hScrollBar = nullptr;
    TScrollBar* vScrollBar = nullptr;
    int numCols = 1;
    int topItem = 0;
    int focused = 0;
    int range = 0;
    int cursorIndent = 0;  // how far into the focused item's text the cursor stands

private:
    int Rows() const { return std::max(size.y, 1); }
    std::int64_t PageSize() const { return std::int64_t{Rows()} * numCols; }
    void SetSteps();
    void ScrollToFocused();
    void DrawItem(TDrawBuffer& line, int x, std::int64_t item) const;
    std::int64_t ItemAt(core::TPoint local) const;
    std::int64_t ItemToward(core::TPoint outside) const;
    std::optional<std::int64_t> KeyTarget(host::Key key) const;
    void HandleMouse(TEvent& event);
    void TrackMouse(TEvent& event);
    void HandleKey(TEvent& event);
    void HandleBroadcast(const TEvent& event);
};

}  // namespace tui
