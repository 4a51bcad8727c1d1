#pragma once

#include "tui/lists/list_box.h"

namespace app {

// A list whose focused item is edited in other controls of its dialog.
template <class Item>
class TDetailListOf : public tui::TListBoxOf<Item> {
public:
    using tui::TListBoxOf<Item>::TListBoxOf;

    void FocusItem(int item) override {
        KeepDetails();
        tui::TListBoxOf<Item>::FocusItem(item);
        ShowDetails();
    }

    // Takes what the controls hold into the item that they show.
    void KeepDetails() {
        if (shown_) KeepItem(*shown_);
    }

    // Lets `change` add, remove or replace items, and shows the one that has the focus then.
    void Rearrange(auto change) {
        KeepDetails();
        rearranging_ = true;
        shown_ = nullptr;
        change();
        rearranging_ = false;
        ShowDetails();
    }

protected:
    // The item is null when the list is empty.
    virtual void ShowItem(const Item* item) = 0;
    virtual void KeepItem(Item& item) = 0;

private:
    void ShowDetails() {
        if (rearranging_) return;
        shown_ = this->FocusedItem();
        ShowItem(shown_);
    }

    Item* shown_ = nullptr;
    bool rearranging_ = false;
};

}  // namespace app
