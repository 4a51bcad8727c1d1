#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace desk {

// The ten best results of each piece set, as qv.tet keeps them: 2 × 10 records of 37 bytes, scrambled.
struct HighScore {
    static constexpr std::size_t kNameLength = 30;

    std::string name;
    int startLevel = 1;
    int endLevel = 1;
    std::int32_t score = 0;
};

class HighScores {
public:
    static constexpr int kPlaces = 10;
    static constexpr int kTables = 2;
    static constexpr std::size_t kRecordSize = 37;
    static constexpr std::size_t kFileSize = kTables * kPlaces * kRecordSize;  // 740

    // Every place with this name and no score.
    explicit HighScores(const std::string& emptyName = {});

    const HighScore& At(bool extended, int place) const;
    // The place that the score earns, if any.
    std::optional<int> PlaceFor(bool extended, std::int32_t score) const;
    // Puts a result in; the tenth of the table is lost.
    void Insert(bool extended, int place, HighScore entry);

    std::vector<std::uint8_t> Stored() const;
    // Nothing for bytes that are not a table: too short, a name too long, a level outside 1 to 10, a negative score.
    static std::optional<HighScores> FromStored(std::span<const std::uint8_t> bytes);

    // Its own inverse.
    static void Scramble(std::span<std::uint8_t> bytes);

    // The file, or the defaults, which then replace a file that is missing or damaged. A failed write is no matter.
    static HighScores Load(const std::string& path, const std::string& emptyName);
    bool Save(const std::string& path) const;

private:
    std::array<std::array<HighScore, kPlaces>, kTables> tables_;
};

}  // namespace desk
