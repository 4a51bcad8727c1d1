/*
 * Keeps the entries of all history lists in one vector and converts it to and from the byte block
 * of the history file. An index given by a caller counts only entries with the same list number,
 * so adding or deleting an entry shifts the indexes behind it. Additions and loaded blocks both
 * end in DropOldestToFit, which keeps the block within its size limit.
 */
#include "tui/history/history_list.h"

#include <algorithm>

namespace tui {
namespace {

constexpr char kPinnedFlag = '+';
constexpr char kPlainFlag = ' ';
constexpr std::size_t kRecordHeader = 3;
// The history file gives the block's length in 16 bits, and its reader wants 256 bytes to spare.
constexpr std::size_t kMaxBlockSize = UINT16_MAX - 256;

struct Entry {
    HistoryId id;
    std::string text;
    bool pinned;

    std::size_t RecordSize() const { return kRecordHeader + text.size() + 1; }
};

// Of all lists, the newest first.
std::vector<Entry>& Entries() {
    static std::vector<Entry> entries;
    return entries;
}

Entry* FindEntry(HistoryId id, int index) {
    for (Entry& entry : Entries()) {
        // The index counts down on entries of this list alone, because `&&` skips the decrement
        // for others. A negative or too large index finds nothing.
        if (entry.id == id && index-- == 0) return &entry;
    }
    return nullptr;
}

void TrimList(HistoryId id, int count) {
    // Runs from the oldest entry to the newest, so a deletion leaves the indexes still to be
    // visited unchanged. With 20 held, a limit of 19 and the oldest pinned, the second oldest
    // goes.
    for (int held = HistoryCount(id), index = held - 1; index >= 0 && held > count; --index) {
        if (HistoryPinned(id, index)) continue;
        HistoryDelete(id, index);
        --held;
    }
}

void DropOldestToFit() {
    std::size_t used = 1;
    // The running total starts at 1 for the block's leading zero byte. The first entry to pass the
    // limit is dropped with everything older, of whichever list and pinned or not.
    const auto overflows = [&](const Entry& entry) { return (used += entry.RecordSize()) > kMaxBlockSize; };
    Entries().erase(std::ranges::find_if(Entries(), overflows), Entries().end());
}

}  // namespace

int HistoryCount(HistoryId id) { return static_cast<int>(std::ranges::count(Entries(), id, &Entry::id)); }

std::string HistoryStr(HistoryId id, int index) {
    const Entry* entry = FindEntry(id, index);
    return entry ? entry->text : std::string();
}

void HistoryAdd(HistoryId id, std::string_view text) {
    if (text.empty() || text.size() > kMaxHistoryText) return;
    Entry added{id, std::string(text), false};
    std::erase_if(Entries(), [&](const Entry& entry) {
        const bool same = entry.id == id && entry.text == added.text;
        // The new entry inherits the pin of the equal one it replaces.
        added.pinned |= same && entry.pinned;
        return same;
    });
    // Trimming to one below the maximum leaves room for the entry inserted next.
    TrimList(id, kHistoryMax - 1);
    Entries().insert(Entries().begin(), std::move(added));
    DropOldestToFit();
}

void HistoryDelete(HistoryId id, int index) {
    if (const Entry* entry = FindEntry(id, index)) Entries().erase(Entries().begin() + (entry - Entries().data()));
}

bool HistoryPinned(HistoryId id, int index) {
    const Entry* entry = FindEntry(id, index);
    return entry && entry->pinned;
}

void SetHistoryPinned(HistoryId id, int index, bool pinned) {
    if (Entry* entry = FindEntry(id, index)) entry->pinned = pinned;
}

void InitHistory() { Entries().clear(); }

void HistoryDeleteUnpinned() {
    std::erase_if(Entries(), [](const Entry& entry) { return !entry.pinned; });
}

std::vector<std::uint8_t> HistoryBlock() {
    std::vector<std::uint8_t> block{0};
    for (const auto& [id, text, pinned] : Entries()) {
        // The length counts the flag byte too, so the longest text of 254 characters gives 255,
        // the most a byte can hold.
        block.insert(block.end(), {0, id, static_cast<std::uint8_t>(text.size() + 1)});
        block.insert(block.end(), text.begin(), text.end());
        block.push_back(pinned ? kPinnedFlag : kPlainFlag);
    }
    return block;
}

void SetHistoryBlock(std::span<const std::uint8_t> block) {
    InitHistory();
    auto rest = block.subspan(block.empty() ? 0 : 1);
    while (rest.size() > kRecordHeader && rest[0] == 0) {
        const HistoryId id = rest[1];
        const std::size_t length = rest[2];
        // A length below 2 would mean an empty text, and one past the end a cut-off record. The
        // bytes 0, 5, 3, "ab+" load as a pinned "ab" in list 5.
        if (length < 2 || kRecordHeader + length > rest.size()) break;
        const auto chars = rest.subspan(kRecordHeader, length);
        Entries().push_back({id, std::string(chars.begin(), chars.end() - 1), chars.back() == kPinnedFlag});
        rest = rest.subspan(kRecordHeader + length);
    }
    DropOldestToFit();
}

}  // namespace tui
