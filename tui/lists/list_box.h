#pragma once

#include <algorithm>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "tui/lists/list_viewer.h"

namespace tui {

// A list that holds its items, of any type:
//
//     auto* jobs = Insert(std::make_unique<TListBoxOf<Job>>(bounds, 1, bar, &Job::name));
//     jobs->NewList(std::move(queue));
//     if (const Job* job = jobs->FocusedItem()) ...
template <class Item>
class TListBoxOf : public TListViewer {
public:
    using ItemText = std::function<std::string(const Item&)>;

    TListBoxOf(const core::TRect& bounds, int columns, TScrollBar* scrollBar, ItemText itemText)
        : TListViewer(bounds, columns, nullptr, scrollBar), itemText_(std::move(itemText)) {}

    const std::vector<Item>& Items() const { return items_; }
    int Count() const { return static_cast<int>(items_.size()); }

    // Null when the list is empty. Whoever changes the item calls `DrawView`.
    Item* FocusedItem() { return focused < Count() ? &items_[focused] : nullptr; }
    const Item* FocusedItem() const { return focused < Count() ? &items_[focused] : nullptr; }

    void NewList(std::vector<Item> items, int focus = 0) {
        items_ = std::move(items);
        focused = topItem = 0;
        SetRange(Count());
        FocusItemNum(focus);
    }

    // Adds an item before the one at `index`, or at the end, and focuses it.
    void InsertItem(int index, Item item) {
        index = std::clamp(index, 0, Count());
        Edit([&](std::vector<Item>& items) { items.insert(items.begin() + index, std::move(item)); });
        FocusItemNum(index);
    }

    // Takes the focused item out and hands it over.
    std::optional<Item> RemoveFocused() {
        if (!FocusedItem()) return std::nullopt;
        Item removed = std::move(items_[focused]);
        Edit([&](std::vector<Item>& items) { items.erase(items.begin() + focused); });
        return removed;
    }

    // Exchanges the focused item with the one `offset` places on, if there is one. The focus goes with it.
    bool MoveFocused(int offset) {
        const int target = focused + offset;
        if (!FocusedItem() || target < 0 || target >= Count()) return false;
        std::swap(items_[focused], items_[target]);
        FocusItemNum(target);
        return true;
    }

    // Lets `change` do anything to the vector of items, and shows the result. The focus keeps its number if it can.
    void Edit(auto change) {
        change(items_);
        SetRange(Count());
    }

    std::string GetText(int item) const override { return itemText_(items_[item]); }

protected:
    // Loads the viewer's fields alone: a type that can be stored writes its items itself, and restores them by `Edit`.
    TListBoxOf(core::TStream& stream, ItemText itemText) : TListViewer(stream), itemText_(std::move(itemText)) {}

private:
    std::vector<Item> items_;
    ItemText itemText_;
};

// A list of texts. Its dialog data is the texts and the focused one's number.
class TListBox : public TListBoxOf<std::string> {
public:
    TListBox(const core::TRect& bounds, int columns, TScrollBar* scrollBar);
    explicit TListBox(core::TStream& stream);

    void Store(core::TStream& stream) const override;

    int DataSize() const override { return 1; }
    void GetData(DialogData& data) const override;
    void SetData(DialogData& data) override;
};

}  // namespace tui
