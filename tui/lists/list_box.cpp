#include "tui/lists/list_box.h"

#include "core/objects/string_collections.h"
#include "core/streams/stream.h"
#include "tui/views/dialog_data.h"

using namespace core;

namespace tui {

TListBox::TListBox(const TRect& bounds, int columns, TScrollBar* scrollBar)
    : TListBoxOf(bounds, columns, scrollBar, std::identity{}) {}

TListBox::TListBox(TStream& stream) : TListBoxOf(stream, std::identity{}) {
    const auto list = stream.Get<TUnsortedStringCollection>();
    Edit([&](std::vector<std::string>& items) {
        if (list) items = std::move(list->Items());
    });
}

void TListBox::Store(TStream& stream) const {
    TListViewer::Store(stream);
    TUnsortedStringCollection list;
    list.Items() = Items();
    stream.Put(list.Empty() ? nullptr : &list);
}

void TListBox::GetData(DialogData& data) const { data.AddList({Items(), focused}); }

void TListBox::SetData(DialogData& data) {
    ListData list = data.TakeList();
    NewList(std::move(list.items), list.selection);
}

}  // namespace tui
