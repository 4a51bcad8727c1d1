#pragma once

#include <memory>
#include <string>
#include <utility>

#include "tui/dialogs/dialog.h"
#include "tui/dialogs/label.h"
#include "tui/views/scroll_bar.h"

namespace app {

// Fills a dialog's space with a list and its scroll bar. The list is made by `List(bounds, bar, args...)`; it comes
// first in the order of the Tab key, and gets the focus.
template <class List, class... Args>
List* InsertList(tui::TDialog& dialog, const core::TRect& space, Args&&... args) {
    const int barColumn = space.b.x - 1;
    auto* bar = dialog.Insert(std::make_unique<tui::TScrollBar>(core::TRect{{barColumn, space.a.y}, space.b}));
    const core::TRect bounds{space.a, {barColumn, space.b.y}};
    List* list = dialog.Insert(std::make_unique<List>(bounds, bar, std::forward<Args>(args)...));
    list->Select();
    return list;
}

// The same with a label, which takes the first row of the space.
template <class List, class... Args>
List* InsertLabelledList(tui::TDialog& dialog, const core::TRect& space, std::string label, Args&&... args) {
    const int top = space.a.y + 1;
    List* list = InsertList<List>(dialog, {{space.a.x, top}, space.b}, std::forward<Args>(args)...);
    dialog.Insert(
        std::make_unique<tui::TLabel>(core::TRect{space.a.x - 1, space.a.y, space.b.x, top}, std::move(label), list));
    return list;
}

}  // namespace app
