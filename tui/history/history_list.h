#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

// The earlier entries of input lines. Lines with the same history number share a list, in which entry 0 is the newest.

namespace tui {

using HistoryId = std::uint8_t;

// How many entries a list is trimmed to. Pinned ones are never trimmed.
inline constexpr int kHistoryMax = 20;
inline constexpr std::size_t kMaxHistoryText = 254;

int HistoryCount(HistoryId id);
// Empty when there is no such entry.
std::string HistoryStr(HistoryId id, int index);
// Makes a text the newest entry, in place of an equal one. An empty text, or one that is too long, is not recorded.
void HistoryAdd(HistoryId id, std::string_view text);
void HistoryDelete(HistoryId id, int index);

bool HistoryPinned(HistoryId id, int index);
void SetHistoryPinned(HistoryId id, int index, bool pinned);

// Empties every list.
void InitHistory();
void HistoryDeleteUnpinned();

// All lists as the history file holds them, in fewer than 64 KB: a zero byte, and then the entries from the newest on.
// Each is a zero byte, its history number, a length byte, and that many characters, of which the last is "+" for a
// pinned entry and else a blank.
std::vector<std::uint8_t> HistoryBlock();
// Replaces all lists. Of a damaged block, the entries before the damage are kept.
void SetHistoryBlock(std::span<const std::uint8_t> block);

}  // namespace tui
