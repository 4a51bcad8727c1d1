#include "tui/resources/string_table.h"

#include "core/streams/memory_stream.h"

namespace tui {

TStringTable::TStringTable(core::TStream& stream) : data_(stream.ReadBytes(stream.Read<std::uint16_t>())) {
    for (int count = stream.Read<std::uint16_t>(); count > 0 && stream.Ok(); --count) {
        runs_.push_back({stream.Read<std::uint16_t>(), stream.Read<std::uint16_t>(), stream.Read<std::uint16_t>()});
    }
}

std::string TStringTable::Get(TextId id) const {
    for (const Run& run : runs_) {
        const int place = Number(id) - run.first;
        if (place < 0 || place >= run.count) continue;

        core::TSpanStream texts(data_);
        texts.Seek(run.offset);
        for (int i = 0; i < place && texts.Ok(); ++i) texts.Skip(texts.Read<std::uint8_t>());
        if (std::string text = texts.ReadStr(); !text.empty()) return text;
    }
    return {};
}

}  // namespace tui
