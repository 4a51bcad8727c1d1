#include "main/desktop_state.h"

#include <array>

#include "core/streams/memory_stream.h"
#include "main/tool.h"

namespace korvalith {
namespace {

using namespace core;

constexpr StateTag kEndTag{0};
constexpr std::array kStoredOrder{StateTag::ViewerSearch,      StateTag::EditorSearch, StateTag::DatabaseSearch,
                                  StateTag::SheetSearch,       StateTag::SheetReplace, StateTag::ViewerPlace,
                                  StateTag::CommandLineHidden, StateTag::TempList};

const StateRecord* FindRecord(StateTag tag) {
    for (const Tool& tool : Tools()) {
        for (const StateRecord& record : tool.stateRecords) {
            if (record.tag == tag) return &record;
        }
    }
    return nullptr;
}

void LoadRecord(StateTag tag, TStream& stream) {
    const auto length = stream.Read<std::uint16_t>();
    const StateRecord* record = FindRecord(tag);
    if (!record) return stream.Skip(length);
    if (tag == StateTag::TempList) return record->load(stream);

    const std::vector<std::uint8_t> bytes = stream.ReadBytes(length);
    TSpanStream contents(bytes);
    if (stream.Ok()) record->load(contents);
    if (!contents.Ok()) stream.Reject();
}

}  // namespace

TDesktopStateView::TDesktopStateView(TStream& stream) : TView(stream) {
    for (auto tag = stream.Read<StateTag>(); tag != kEndTag; tag = stream.Read<StateTag>()) LoadRecord(tag, stream);
}

void TDesktopStateView::Store(TStream& stream) const {
    TView::Store(stream);
    for (StateTag tag : kStoredOrder) {
        TMemoryStream contents;
        if (const StateRecord* record = FindRecord(tag)) record->store(contents);
        if (contents.GetSize() <= 0) continue;
        stream.Write(tag);
        stream.Write<std::uint16_t>(static_cast<std::uint16_t>(contents.GetSize()));
        stream.Write(contents.Bytes());
    }
    stream.Write(kEndTag);
}

}  // namespace korvalith
