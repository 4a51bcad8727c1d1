#include "tui/resources/string_table.h"

#include <algorithm>

#include "core/streams/stream.h"

namespace tui {
namespace {

// A sound table names each number once; one that makes more texts than there are numbers is no table.
constexpr std::size_t kMostTexts = 0x10000;

}  // namespace

TStringTable::TStringTable(core::TStream& stream) : data_(stream.ReadBytes(stream.Read<std::uint16_t>())) {
    std::vector<Run> runs;
    std::size_t texts = 0;
    for (int count = stream.Read<std::uint16_t>(); count > 0 && stream.Ok(); --count) {
        runs.push_back({stream.Read<std::uint16_t>(), stream.Read<std::uint16_t>(), stream.Read<std::uint16_t>()});
        texts += runs.back().count;
    }
    if (texts > kMostTexts) {
        stream.Reject();
        return;
    }
    FindTexts(runs);
}

// Each number's text is found once, here: the first run that covers the number and gives it a text that is not
// empty. A lookup then costs the same however the runs lie.
void TStringTable::FindTexts(const std::vector<Run>& runs) {
    std::vector<Entry> found;
    for (const Run& run : runs) {
        std::size_t at = run.offset;
        for (std::size_t place = 0; place < run.count && at < data_.size(); ++place) {
            const std::size_t length = data_[at];
            if (at + 1 + length > data_.size()) break;
            const std::size_t id = run.first + place;
            if (length > 0 && id <= 0xFFFF) {
                found.push_back({static_cast<std::uint16_t>(id), static_cast<std::uint16_t>(at)});
            }
            at += 1 + length;
        }
    }
    const auto byNumber = [](const Entry& a, const Entry& b) { return a.id < b.id; };
    std::stable_sort(found.begin(), found.end(), byNumber);
    found.erase(std::unique(found.begin(), found.end(), [](const Entry& a, const Entry& b) { return a.id == b.id; }),
                found.end());
    entries_ = std::move(found);
}

std::string TStringTable::Get(TextId id) const {
    const auto entry = std::lower_bound(entries_.begin(), entries_.end(), Number(id),
                                        [](const Entry& e, int number) { return e.id < number; });
    if (entry == entries_.end() || entry->id != Number(id)) return {};
    return {reinterpret_cast<const char*>(&data_[entry->offset + 1]), data_[entry->offset]};
}

}  // namespace tui
