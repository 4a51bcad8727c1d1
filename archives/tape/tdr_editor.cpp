/*
 * Changes descriptions inside a TDR catalogue and adds up directory sizes. SetTdrDescription
 * overwrites an item in place or appends a new one, and calls GrowTdrDescriptions when the space
 * before the trailing block runs out. The offsets that both work from are the header values held
 * by the catalogue, which they update there as they go.
 */
#include "archives/tape/tdr_editor.h"

#include <algorithm>
#include <array>
#include <limits>
#include <vector>

#include "core/streams/bytes.h"
#include "core/streams/stream.h"

using namespace core;

namespace archives {
namespace {

// Also keeps the trailing block on a multiple of 512, which IsWellFormedTdrHeader demands.
constexpr std::uint32_t kGrowStep = 512;

// An item is a two-byte length and then the text. Offsets count from 1, since 0 in an entry means
// no description; offset 1 is the area's first byte.
bool WriteItem(TTapeCatalog& catalog, std::uint32_t offset, std::string_view text) {
    std::vector<std::uint8_t> item(2 + text.size());
    PutLittleEndian<std::uint16_t>(item, 0, static_cast<std::uint16_t>(text.size()));
    std::copy(text.begin(), text.end(), item.begin() + 2);
    return catalog.WriteBytes(catalog.TdrHeaderValue(tdr::kDescAreaAt) + offset - 1, item);
}

}  // namespace

bool GrowTdrDescriptions(TTapeCatalog& catalog) {
    TStream& stream = catalog.Stream();
    stream.Reset();
    const std::int64_t size = stream.GetSize();
    const std::uint32_t trail = catalog.TdrHeaderValue(tdr::kTrailAt);
    if (size < trail || size > std::numeric_limits<std::uint32_t>::max() - kGrowStep) return false;
    // The file grows first, so that a full disk stops the move before anything has moved.
    std::vector<std::uint8_t> piece(kGrowStep);
    if (!catalog.WriteBytes(static_cast<std::uint32_t>(size), piece)) return false;
    // From the end backwards, so that no byte is overwritten before it has moved.
    for (std::int64_t end = size; end > trail;) {
        const std::int64_t start = std::max<std::int64_t>(trail, end - kGrowStep);
        const auto part = std::span(piece).first(static_cast<std::size_t>(end - start));
        if (!catalog.ReadBytes(static_cast<std::uint32_t>(start), part) ||
            !catalog.WriteBytes(static_cast<std::uint32_t>(start + kGrowStep), part)) {
            return false;
        }
        end = start;
    }
    // The piece still holds the last bytes moved, which must not end up in the new description
    // space.
    std::ranges::fill(piece, 0);
    if (!catalog.WriteBytes(trail, piece)) return false;
    catalog.SetTdrHeaderValue(tdr::kTrailAt, trail + kGrowStep);
    return true;
}

bool SetTdrDescription(TTapeCatalog& catalog, std::uint32_t entryPosition, std::string_view oldText,
                       std::string_view text) {
    if (text.size() > kMaxText) return false;
    std::array<std::uint8_t, tdr::kEntrySize> entry{};
    if (!catalog.ReadBytes(entryPosition, entry)) return false;
    const std::uint32_t offset = GetLittleEndian<std::uint32_t>(entry, tdr::kEntryDesc);
    // The old text's length stands for the room at the old offset, so the caller must pass the
    // text that is really stored.
    if (text.size() <= oldText.size()) {
        if (text.empty()) {
            PutLittleEndian<std::uint32_t>(entry, tdr::kEntryDesc, 0);
            return catalog.WriteBytes(entryPosition, entry);
        }
        // An entry without an offset has no item to overwrite, so its text is appended below.
        if (offset != 0) return WriteItem(catalog, offset, text);
    }
    const std::uint32_t area = catalog.TdrHeaderValue(tdr::kDescAreaAt);
    const std::uint32_t used = catalog.TdrHeaderValue(tdr::kDescUsed);
    const std::int64_t free = std::int64_t{catalog.TdrHeaderValue(tdr::kTrailAt)} - area - used;
    const auto needed = static_cast<std::int64_t>(text.size() + 2);
    // A damaged header may count more in use than there is room for: the text would land on the trailing block.
    if (free + kGrowStep < needed) return false;
    if (free < needed && !GrowTdrDescriptions(catalog)) return false;
    // The old item stays in the area; nothing refers to it any more.
    const std::uint32_t added = used + 1;
    PutLittleEndian<std::uint32_t>(entry, tdr::kEntryDesc, added);
    if (!catalog.WriteBytes(entryPosition, entry)) return false;
    // With 100 bytes used, a text of ten letters gets offset 101 and leaves 112 used.
    catalog.SetTdrHeaderValue(tdr::kDescUsed, used + static_cast<std::uint32_t>(text.size()) + 2);
    return WriteItem(catalog, added, text);
}

std::int64_t CountTdrDirSize(TTapeCatalog& catalog) {
    std::int64_t total = 0;
    const std::uint32_t table = catalog.TdrHeaderValue(tdr::kTableAt);
    auto addFiles = [&](std::uint32_t first, std::uint16_t count) {
        std::array<std::uint8_t, tdr::kEntrySize> entry{};
        for (std::uint32_t i = 0; i < count; ++i) {
            if (!catalog.ReadBytes(table + (first + i) * tdr::kEntrySize, entry)) return;
            total += GetLittleEndian<std::int32_t>(entry, tdr::kEntrySizeField);
        }
    };
    std::array<std::uint8_t, tdr::kDirRecordSize> record{};
    for (std::uint32_t at = catalog.DirPos(); catalog.ReadBytes(at, record); at += tdr::kDirRecordSize) {
        const int level = GetLittleEndian<std::uint16_t>(record, tdr::kDirLevel);
        // Everything below the current directory follows it with a higher level, so the first
        // record at its own level or above ends the subtree.
        if (level == 0 || level <= catalog.DirLevel()) break;
        addFiles(GetLittleEndian<std::uint16_t>(record, tdr::kDirFirstFile),
                 GetLittleEndian<std::uint16_t>(record, tdr::kDirFileCount));
    }
    // The loop covers only the directories below; the current one's own files are added here.
    addFiles(catalog.FirstFile(), catalog.FileCount());
    return total;
}

}  // namespace archives
