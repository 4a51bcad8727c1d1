#pragma once

#include <string>
#include <vector>

#include "tui/lists/list_viewer.h"

namespace tui {

struct TColorItem {
    std::string name;
    std::uint8_t index;  // The entry of the application palette.
};

struct TColorGroup {
    std::string name;
    std::vector<TColorItem> items;
    std::uint8_t index = 0;  // The item that was chosen last.
};

// The groups. Focusing one broadcasts `Cmd::NewColorGroup` with it.
class TColorGroupList : public TListViewer {
public:
    explicit TColorGroupList(core::TStream& stream);
    void Store(core::TStream& stream) const override;

    std::string GetText(int item) const override { return groups[item].name; }
    void FocusItem(int item) override;
    void HandleEvent(TEvent& event) override;

    std::vector<TColorGroup> groups;
};

// The items of the focused group. Focusing one broadcasts `Cmd::NewColorIndex` with its palette entry.
class TColorItemList : public TListViewer {
public:
    explicit TColorItemList(core::TStream& stream);

    std::string GetText(int item) const override { return items_[item].name; }
    void FocusItem(int item) override;
    void HandleEvent(TEvent& event) override;

private:
    std::vector<TColorItem> items_;
};

}  // namespace tui
