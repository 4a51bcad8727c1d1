#pragma once

#include <array>
#include <cstdint>
#include <random>

namespace desk {

// The rules of the falling-blocks game, apart from its window: a well 12 cells wide and 19 deep, with walls around it.
class FallingBlocks {
public:
    static constexpr int kWidth = 12;
    static constexpr int kDepth = 19;
    static constexpr int kWellRows = 24;     // rows -2 to 21
    static constexpr int kWellColumns = 16;  // columns -1 to 14
    static constexpr int kMaxCells = 5;
    static constexpr int kStandardKinds = 7;
    static constexpr int kExtendedKinds = 27;
    static constexpr int kLastLevel = 10;
    static constexpr std::uint8_t kWall = 1;

    struct Cell {
        int row = 0;
        int column = 0;
    };
    struct Piece {
        std::array<Cell, kMaxCells> cells;
        int count = 0;
        int extent = 0;
    };

    // Hundredths of a second between two falls of one row.
    static int DelayOfLevel(int level);
    static const Piece& PieceOf(int kind);
    // A piece of kind k has the attribute 15 - k mod 7.
    static std::uint8_t ColourOf(int kind);

    enum class Landing { None, Landed, GameOver };

    explicit FallingBlocks(std::uint32_t seed = 1);

    void SetOptions(int startLevel, bool extended, bool showNext);
    // A new game on an empty well. Whether it is stopped is left as it is.
    void Reset();

    // A well cell, by the row and column of the playing area (walls around it): 0 empty, else a colour.
    std::uint8_t At(int row, int column) const;
    void Put(int row, int column, std::uint8_t value);

    bool Fits(int dx, int dy) const;
    bool Move(int dx, int dy);
    // False when the turned piece would not fit.
    bool Rotate();
    // Moves down while it can; the landing follows at the next step.
    void Drop();
    // One row down, or the landing with its scoring, the next piece and the level.
    Landing Step();

    const Piece& Falling() const { return cells_; }
    int Kind() const { return kind_; }
    int NextKind() const { return nextKind_; }
    int Row() const { return row_; }
    int Column() const { return column_; }
    std::int32_t Score() const { return score_; }
    std::int32_t Lines() const { return lines_; }
    int Level() const { return level_; }
    int StartLevel() const { return startLevel_; }
    int Speed() const { return DelayOfLevel(level_); }
    bool Extended() const { return extended_; }
    bool ShowNext() const { return showNext_; }
    int KindCount() const { return extended_ ? kExtendedKinds : kStandardKinds; }
    int LastRemoved() const { return lastRemoved_; }

    void ToggleShowNext() { showNext_ = !showNext_; }
    void RaiseLevel() { level_ = std::min(level_ + 1, kLastLevel); }

    bool stopped = false;

    // For a game that comes back from the desktop file: false, and nothing changed, when the values cannot be a game.
    struct Snapshot {
        std::array<std::array<std::uint8_t, kWellColumns>, kWellRows> well{};
        int kind = 0;
        std::array<Cell, kMaxCells> cells{};
        int nextKind = 0;
        int row = 0;
        int column = 0;
        std::int32_t score = 0;
        std::int32_t lines = 0;
        int level = 1;
        int startLevel = 1;
        bool showNext = false;
        bool extended = false;
        bool stopped = false;
    };
    Snapshot Save() const;
    bool Restore(const Snapshot& snapshot);

private:
    int RandomKind();
    void TakeKind(int kind);
    void RemoveFullRows();

    std::minstd_rand random_;
    std::array<std::array<std::uint8_t, kWellColumns>, kWellRows> well_{};
    Piece cells_;
    int kind_ = 0;
    int nextKind_ = 0;
    int row_ = 0;
    int column_ = 4;
    std::int32_t score_ = 0;
    std::int32_t lines_ = 0;
    int level_ = 1;
    int startLevel_ = 1;
    bool showNext_ = true;
    bool extended_ = false;
    int lastRemoved_ = 0;
};

}  // namespace desk
