/*
 * Keeps two tables of ten results and turns them into a fixed 740-byte scrambled file and back. A
 * new score goes to PlaceFor, whose answer is the place to hand to Insert, and Save then writes
 * both tables. Stored and FromStored must agree on the byte layout, and Scramble runs after the
 * one and before the other. Load falls back to default tables when the contents fail a check.
 */
#include "desk/game/high_scores.h"

#include <algorithm>

#include "core/files/files.h"
#include "desk/game/falling_blocks.h"

namespace desk {

using namespace core;

namespace {

constexpr std::uint8_t kScrambleMask = 0x5A;

std::size_t Index(bool extended) { return extended ? 1 : 0; }

}  // namespace

HighScores::HighScores(const std::string& emptyName) {
    // The name is cut to 30 bytes and both levels are 1, so that default tables pass the checks of
    // FromStored when they are loaded again.
    for (auto& table : tables_) table.fill(HighScore{emptyName.substr(0, HighScore::kNameLength), 1, 1, 0});
}

const HighScore& HighScores::At(bool extended, int place) const {
    // A place out of range gives the nearest one: 12 reads the tenth entry.
    return tables_[Index(extended)][static_cast<std::size_t>(std::clamp(place, 0, kPlaces - 1))];
}

std::optional<int> HighScores::PlaceFor(bool extended, std::int32_t score) const {
    const auto& table = tables_[Index(extended)];
    for (int place = 0; place < kPlaces; ++place) {
        // Only a lower score gives way, so a tie ranks below the earlier result: 300 against 500,
        // 300, 0 earns place 2. A score of 0 earns nothing in a fresh table.
        if (table[static_cast<std::size_t>(place)].score < score) return place;
    }
    return std::nullopt;
}

void HighScores::Insert(bool extended, int place, HighScore entry) {
    auto& table = tables_[Index(extended)];
    if (place < 0 || place >= kPlaces) return;
    // The entries from this place on move down by one before the new one takes the slot. At place
    // 9 the range is empty and the old tenth is just overwritten.
    std::move_backward(table.begin() + place, table.end() - 1, table.end());
    entry.name.resize(std::min(entry.name.size(), HighScore::kNameLength));
    table[static_cast<std::size_t>(place)] = std::move(entry);
}

void HighScores::Scramble(std::span<std::uint8_t> bytes) {
    for (std::size_t k = 0; k < bytes.size(); ++k) {
        // The key depends on the position, so the span must begin at the start of the file. Byte 0
        // gets 740 & 0xFF = 0xE4, XOR 0x5A = 0xBE.
        bytes[k] ^= static_cast<std::uint8_t>((kFileSize - k) & 0xFF) ^ kScrambleMask;
    }
}

// A record: the name as a length byte and 30 characters, the start and end levels, the score as 32 bits.
std::vector<std::uint8_t> HighScores::Stored() const {
    std::vector<std::uint8_t> bytes;
    bytes.reserve(kFileSize);
    for (const auto& table : tables_) {
        for (const HighScore& entry : table) {
            bytes.push_back(static_cast<std::uint8_t>(entry.name.size()));
            for (std::size_t i = 0; i < HighScore::kNameLength; ++i) {
                bytes.push_back(i < entry.name.size() ? static_cast<std::uint8_t>(entry.name[i]) : 0);
            }
            bytes.push_back(static_cast<std::uint8_t>(entry.startLevel));
            bytes.push_back(static_cast<std::uint8_t>(entry.endLevel));
            for (int shift = 0; shift < 32; shift += 8) {
                // Low byte first: 1000 becomes E8 03 00 00. FromStored therefore reads the four
                // bytes from the last to the first.
                bytes.push_back(static_cast<std::uint8_t>(static_cast<std::uint32_t>(entry.score) >> shift));
            }
        }
    }
    return bytes;
}

std::optional<HighScores> HighScores::FromStored(std::span<const std::uint8_t> bytes) {
    if (bytes.size() < kFileSize) return std::nullopt;
    HighScores scores;
    std::size_t at = 0;
    for (auto& table : scores.tables_) {
        for (HighScore& entry : table) {
            const std::size_t length = bytes[at];
            const int start = bytes[at + 1 + HighScore::kNameLength];
            const int end = bytes[at + 2 + HighScore::kNameLength];
            std::uint32_t score = 0;
            for (int i = 3; i >= 0; --i)
                score = score << 8 | bytes[at + 3 + HighScore::kNameLength + static_cast<std::size_t>(i)];
            const auto valid = [](int level) { return level >= 1 && level <= FallingBlocks::kLastLevel; };
            // This comes before the name is copied, since a length above 30 would take bytes of
            // the levels and the score into the name.
            if (length > HighScore::kNameLength || !valid(start) || !valid(end) ||
                static_cast<std::int32_t>(score) < 0) {
                return std::nullopt;
            }
            entry.name.assign(reinterpret_cast<const char*>(&bytes[at + 1]), length);
            entry.startLevel = start;
            entry.endLevel = end;
            entry.score = static_cast<std::int32_t>(score);
            at += kRecordSize;
        }
    }
    return scores;
}

HighScores HighScores::Load(const std::string& path, const std::string& emptyName) {
    if (const auto contents = LoadFile(path); contents && contents->size() == kFileSize) {
        std::vector<std::uint8_t> bytes(contents->begin(), contents->end());
        Scramble(bytes);
        if (auto scores = FromStored(bytes)) return *scores;
    }
    HighScores defaults(emptyName);
    defaults.Save(path);
    return defaults;
}

bool HighScores::Save(const std::string& path) const {
    std::vector<std::uint8_t> bytes = Stored();
    Scramble(bytes);
    return static_cast<bool>(SaveFile(path, std::string(bytes.begin(), bytes.end())));
}

}  // namespace desk
