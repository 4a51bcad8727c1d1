// The stored form of a group: the view, a 32-bit count, the subviews as framed objects from front to back, and the
// 16-bit position of the current one. Subviews refer to each other by 32-bit positions.

#include <utility>

#include "core/streams/stream.h"
#include "tui/views/group.h"

namespace tui {

using core::TStream;

namespace {

struct PeerFixup {
    std::int32_t index;
    std::function<bool(TView*)> assign;
};

// Of the innermost group that is being loaded, and the one that is being stored.
std::vector<PeerFixup>* fixups = nullptr;
const TGroup* storingGroup = nullptr;

}  // namespace

TGroup::TGroup(TStream& stream) : TView(stream) {
    std::vector<PeerFixup> own;
    std::vector<PeerFixup>* const outer = std::exchange(fixups, &own);
    LoadSubViews(stream);
    fixups = outer;
    dormant_ = outer == nullptr;

    TView* selected = nullptr;
    GetSubViewPtr(stream, selected);
    // After a failure the view that asked for a peer may be gone.
    for (const auto& [index, assign] : own) {
        if (stream.Ok() && !assign(At(index))) stream.Reject();
    }
    if (stream.Ok()) SetCurrent(selected);
}

void TGroup::LoadSubViews(TStream& stream) {
    const auto count = stream.Read<std::int32_t>();
    if (count < 0 || count > stream.Remaining()) return stream.Reject();
    for (int loaded = 0; loaded < count; ++loaded) {
        std::unique_ptr<TView> view = stream.Get<TView>();
        if (!view) return stream.Reject();
        view->owner = this;
        subviews_.push_back({view.get(), std::move(view)});
    }
}

void TGroup::Store(TStream& stream) const {
    TView::Store(stream);
    const TGroup* const outer = std::exchange(storingGroup, this);
    stream.Write<std::int32_t>(Count());
    for (const SubView& subview : subviews_) stream.Put(subview.view);
    PutSubViewPtr(stream, current);
    storingGroup = outer;
}

TView* TGroup::ReadSubView(TStream& stream, bool (*isWanted)(TView*)) const {
    const int index = stream.Read<std::uint16_t>();
    if (isWanted(At(index))) return At(index);
    if (index != 0) stream.Reject();
    return nullptr;
}

void TGroup::PutSubViewPtr(TStream& stream, const TView* view) const {
    stream.WriteChecked<std::uint16_t>(IndexOf(view));
}

void TView::ReadPeerIndex(TStream& stream, std::function<bool(TView*)> assign) {
    const auto index = stream.Read<std::int32_t>();
    if (index != 0 && fixups) fixups->push_back({index, std::move(assign)});
}

void TView::PutPeerViewPtr(TStream& stream, const TView* peer) const {
    stream.Write<std::int32_t>(storingGroup ? storingGroup->IndexOf(peer) : 0);
}

void TGroup::Awaken() {
    ForEach([](TView& view) { view.Awaken(); });
}

// The loading constructor cannot do this, since the object is not yet of its final type then.
void TGroup::AwakenLoaded(TView& view) {
    auto* group = dynamic_cast<TGroup*>(&view);
    if (group && std::exchange(group->dormant_, false)) group->Awaken();
}

}  // namespace tui
