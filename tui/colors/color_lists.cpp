#include "tui/colors/color_lists.h"

#include "core/streams/stream.h"
#include "resources/tui/colours.h"
#include "tui/views/group.h"

namespace tui {

TColorGroupList::TColorGroupList(core::TStream& stream) : TListViewer(stream) {
    for (int groupsLeft = stream.Read<std::uint16_t>(); groupsLeft > 0 && stream.Ok(); --groupsLeft) {
        TColorGroup& group = groups.emplace_back(TColorGroup{stream.ReadStr()});
        for (int itemsLeft = stream.Read<std::uint16_t>(); itemsLeft > 0 && stream.Ok(); --itemsLeft) {
            group.items.push_back({stream.ReadStr(), stream.Read<std::uint8_t>()});
        }
    }
    if (range != std::ssize(groups)) stream.Reject();
}

void TColorGroupList::Store(core::TStream& stream) const {
    TListViewer::Store(stream);
    stream.WriteChecked<std::uint16_t>(groups.size());
    for (const TColorGroup& group : groups) {
        stream.WriteStr(group.name);
        stream.WriteChecked<std::uint16_t>(group.items.size());
        for (const TColorItem& item : group.items) {
            stream.WriteStr(item.name);
            stream.Write<std::uint8_t>(item.index);
        }
    }
}

void TColorGroupList::FocusItem(int item) {
    TListViewer::FocusItem(item);
    if (focused < range) Broadcast(owner, Cmd::NewColorGroup, &groups[focused]);
}

void TColorGroupList::HandleEvent(TEvent& event) {
    TListViewer::HandleEvent(event);
    if (event.IsBroadcast(Cmd::SaveColorIndex) && focused < range) {
        groups[focused].index = static_cast<std::uint8_t>(event.info.Number());
    }
}

TColorItemList::TColorItemList(core::TStream& stream) : TListViewer(stream) { range = focused = topItem = 0; }

void TColorItemList::FocusItem(int item) {
    TListViewer::FocusItem(item);
    if (focused >= range) return;
    Broadcast(owner, Cmd::SaveColorIndex, focused);
    Broadcast(owner, Cmd::NewColorIndex, items_[focused].index);
}

void TColorItemList::HandleEvent(TEvent& event) {
    TListViewer::HandleEvent(event);
    const auto* group = event.IsBroadcast(Cmd::NewColorGroup) ? event.info.Get<TColorGroup>() : nullptr;
    if (!group) return;

    // Setting the range may move the focus, which overwrites the group's index.
    const int lastChosen = group->index;
    items_ = group->items;
    range = focused = topItem = 0;
    SetRange(static_cast<int>(items_.size()));
    FocusItemNum(lastChosen);
}

}  // namespace tui
