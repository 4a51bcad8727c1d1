/*
 * Plays a falling-blocks game without drawing or timing it: the caller decides when a row's time
 * has passed and calls Step, and between steps it shifts the piece with Move, Rotate and Drop. All
 * of these rely on Fits, which reads the well through At, where walls count as filled cells, so
 * the edges need no tests of their own. The falling piece stays out of the well until Step lands
 * it. A piece is an offset plus cells numbered from 1, and a cell lies in well column column_ +
 * cell.column + 1. SetOptions belongs before Reset, which draws the pieces and takes the level
 * from the options.
 */
#include "desk/game/falling_blocks.h"

#include <algorithm>

namespace desk {

namespace {

using Cell = FallingBlocks::Cell;
using Piece = FallingBlocks::Piece;

// Indexed by level - 1: level 1 waits 80 hundredths, or 0.8 s, and level 10 waits 4.
constexpr std::array<int, FallingBlocks::kLastLevel> kDelays{80, 60, 50, 30, 25, 20, 15, 10, 5, 4};

// count serves as the write index and ends as the number of cells; the places after it keep zeros
// and are not part of the shape.
constexpr Piece P(std::initializer_list<Cell> cells, int extent) {
    Piece piece;
    for (const Cell& cell : cells) piece.cells[static_cast<std::size_t>(piece.count++)] = cell;
    piece.extent = extent;
    return piece;
}

// The index is the kind, which snapshots store, and the standard game draws from the first seven,
// so the order matters. Cells are listed from the top row down, because Step takes cells[0].row as
// the topmost row of a new piece. The last argument is the side of the square box in which Rotate
// turns the piece; no cell may lie outside it.
const std::array<Piece, FallingBlocks::kExtendedKinds> kPieces{
    P({{1, 3}, {2, 3}, {3, 3}, {3, 2}}, 4),
    P({{1, 2}, {2, 2}, {3, 2}, {3, 3}}, 4),
    P({{1, 2}, {2, 2}, {3, 2}, {4, 2}}, 4),
    P({{2, 2}, {2, 3}, {3, 2}, {3, 3}}, 4),
    P({{1, 2}, {2, 2}, {2, 3}, {3, 2}}, 3),
    P({{1, 2}, {2, 2}, {2, 3}, {3, 3}}, 4),
    P({{1, 3}, {2, 3}, {2, 2}, {3, 2}}, 4),
    P({{1, 1}}, 1),
    P({{1, 1}, {2, 1}}, 2),
    P({{1, 2}, {2, 2}, {3, 2}}, 3),
    P({{1, 1}, {2, 1}, {2, 2}}, 2),
    P({{1, 3}, {2, 3}, {3, 3}, {4, 3}, {5, 3}}, 5),
    P({{1, 2}, {2, 1}, {2, 2}, {2, 3}, {3, 2}}, 3),
    P({{2, 2}, {2, 3}, {3, 2}, {3, 3}, {3, 4}}, 4),
    P({{2, 2}, {2, 3}, {3, 1}, {3, 2}, {3, 3}}, 4),
    P({{1, 1}, {1, 3}, {2, 1}, {2, 2}, {2, 3}}, 3),
    P({{1, 1}, {2, 1}, {2, 2}, {3, 2}, {3, 3}}, 3),
    P({{1, 2}, {2, 2}, {3, 2}, {3, 3}, {4, 3}}, 4),
    P({{1, 3}, {2, 3}, {3, 2}, {3, 3}, {4, 2}}, 4),
    P({{1, 1}, {1, 2}, {2, 2}, {3, 2}, {3, 3}}, 3),
    P({{1, 2}, {1, 3}, {2, 2}, {3, 1}, {3, 2}}, 3),
    P({{1, 1}, {2, 1}, {2, 2}, {2, 3}, {3, 2}}, 3),
    P({{1, 3}, {2, 1}, {2, 2}, {2, 3}, {3, 2}}, 3),
    P({{1, 1}, {1, 2}, {1, 3}, {2, 2}, {3, 2}}, 3),
    P({{1, 2}, {2, 2}, {2, 3}, {3, 2}, {4, 2}}, 4),
    P({{1, 3}, {2, 2}, {2, 3}, {3, 3}, {4, 3}}, 4),
    P({{1, 1}, {2, 1}, {3, 1}, {3, 2}, {3, 3}}, 3),
};

// Well rows run from -2 and its columns from -1.
constexpr int kTopRow = -2;
constexpr int kLeftColumn = -1;
constexpr int kStartColumn = 4;
constexpr int kRowsPerLevel = 20;
constexpr int kRowsBeforeRising = 10;

}  // namespace

int FallingBlocks::DelayOfLevel(int level) {
    return level >= 1 && level <= kLastLevel ? kDelays[static_cast<std::size_t>(level - 1)] : 0;
}

const Piece& FallingBlocks::PieceOf(int kind) {
    return kPieces[static_cast<std::size_t>(std::clamp(kind, 0, kExtendedKinds - 1))];
}

// Valid kinds give 9 to 15, so a landed cell can equal neither 0, which means empty, nor kWall.
// Kinds 1 and 8 share 14.
std::uint8_t FallingBlocks::ColourOf(int kind) { return static_cast<std::uint8_t>(15 - kind % 7); }

FallingBlocks::FallingBlocks(std::uint32_t seed) : random_(seed) { Reset(); }

void FallingBlocks::SetOptions(int startLevel, bool extended, bool showNext) {
    startLevel_ = std::clamp(startLevel, 1, kLastLevel);
    extended_ = extended;
    showNext_ = showNext;
}

std::uint8_t FallingBlocks::At(int row, int column) const {
    const int r = row - kTopRow;
    const int c = column - kLeftColumn;
    if (r < 0 || r >= kWellRows || c < 0 || c >= kWellColumns) return kWall;
    return well_[static_cast<std::size_t>(r)][static_cast<std::size_t>(c)];
}

void FallingBlocks::Put(int row, int column, std::uint8_t value) {
    const int r = row - kTopRow;
    const int c = column - kLeftColumn;
    if (r >= 0 && r < kWellRows && c >= 0 && c < kWellColumns) {
        well_[static_cast<std::size_t>(r)][static_cast<std::size_t>(c)] = value;
    }
}

int FallingBlocks::RandomKind() { return static_cast<int>(random_() % static_cast<unsigned>(KindCount())); }

void FallingBlocks::TakeKind(int kind) {
    kind_ = kind;
    // A copy, since Rotate turns cells_ in place.
    cells_ = PieceOf(kind);
}

void FallingBlocks::Reset() {
    for (int row = kTopRow; row < kTopRow + kWellRows; ++row) {
        for (int column = kLeftColumn; column < kLeftColumn + kWellColumns; ++column) {
            // Columns 1 to 12 are open down to row 18, rows -2 and -1 included, so a new piece can
            // be turned while part of it is above row 0.
            const bool wall = column < 1 || column > kWidth || row >= kDepth;
            Put(row, column, wall ? kWall : 0);
        }
    }
    TakeKind(RandomKind());
    column_ = kStartColumn;
    row_ = 0;
    nextKind_ = RandomKind();
    score_ = 0;
    lines_ = 0;
    level_ = startLevel_;
    lastRemoved_ = 0;
}

bool FallingBlocks::Fits(int dx, int dy) const {
    for (int i = 0; i < cells_.count; ++i) {
        const Cell& cell = cells_.cells[static_cast<std::size_t>(i)];
        if (At(row_ + cell.row + dy, column_ + cell.column + dx + 1) != 0) return false;
    }
    return true;
}

bool FallingBlocks::Move(int dx, int dy) {
    if (stopped || !Fits(dx, dy)) return false;
    column_ += dx;
    row_ += dy;
    return true;
}

bool FallingBlocks::Rotate() {
    if (stopped) return false;
    const Piece saved = cells_;
    for (int i = 0; i < cells_.count; ++i) {
        Cell& cell = cells_.cells[static_cast<std::size_t>(i)];
        // A quarter turn inside the box: with extent 3, cell (1, 2) goes to (2, 1), (3, 2), (2, 3)
        // and back to (1, 2). The right side is complete before the assignment, so both values are
        // the old ones.
        cell = {cells_.extent - cell.column + 1, cell.row};
    }
    if (Fits(0, 0)) return true;
    cells_ = saved;
    return false;
}

void FallingBlocks::Drop() {
    while (Move(0, 1)) {
    }
}

void FallingBlocks::RemoveFullRows() {
    lastRemoved_ = 0;
    // From the top down, because clearing a row shifts only what lies above it and the rows still
    // to be checked keep their numbers.
    for (int row = 0; row < kDepth; ++row) {
        bool full = true;
        for (int column = 1; column <= kWidth && full; ++column) full = At(row, column) != 0;
        if (!full) continue;
        for (int above = row; above > 0; --above) {
            for (int column = 1; column <= kWidth; ++column) Put(above, column, At(above - 1, column));
        }
        for (int column = 1; column <= kWidth; ++column) Put(0, column, 0);
        // Higher rows earn more. Row 18 alone gives (19 + 0 - 18) * 30 = 30; rows 17 and 18
        // together give 60 each, as lastRemoved_ is 1 by the second.
        score_ += (kDepth + lastRemoved_ - row) * 30;
        ++lines_;
        ++lastRemoved_;
    }
}

FallingBlocks::Landing FallingBlocks::Step() {
    if (stopped) return Landing::None;
    if (Move(0, 1)) return Landing::None;

    const std::uint8_t colour = ColourOf(kind_);
    for (int i = 0; i < cells_.count; ++i) {
        const Cell& cell = cells_.cells[static_cast<std::size_t>(i)];
        Put(row_ + cell.row, column_ + cell.column + 1, colour);
    }
    // Landing early and high pays more, and showing the next piece costs three tenths. With row_
    // 15 and level 1 the base is 8 + 6 = 14, which becomes 14 * 7 / 10 = 9 when it is shown.
    score_ += ((kDepth - row_) * 2 + level_ * 6) * (10 - 3 * (showNext_ ? 1 : 0)) / 10;
    RemoveFullRows();

    TakeKind(nextKind_);
    nextKind_ = RandomKind();
    column_ = kStartColumn;
    // Puts the topmost cell in row 0: a shape whose first cell is in box row 2 starts with row_ at
    // -2.
    row_ = -cells_.cells[0].row;

    // With start level 1, the 11th line gives 1 + 0 / 20 + 1 = 2 (1 / 20 rounds down to 0), and
    // the 30th gives 1 + 20 / 20 + 1 = 3.
    if (lines_ > kRowsBeforeRising * startLevel_) {
        level_ = std::clamp(startLevel_ + (lines_ - kRowsBeforeRising * startLevel_) / kRowsPerLevel + 1, startLevel_,
                            kLastLevel);
    }
    if (Fits(0, 0)) return Landing::Landed;
    // Writing the blocked piece into the well keeps Fits(0, 0) false, which is how a finished game
    // is told from a paused one.
    stopped = true;
    for (int i = 0; i < cells_.count; ++i) {
        const Cell& cell = cells_.cells[static_cast<std::size_t>(i)];
        Put(row_ + cell.row, column_ + cell.column + 1, ColourOf(kind_));
    }
    return Landing::GameOver;
}

FallingBlocks::Snapshot FallingBlocks::Save() const {
    // The values are matched by position, so their order must follow the fields of Snapshot.
    return {well_,  kind_,  cells_.cells, nextKind_, row_,      column_, score_,
            lines_, level_, startLevel_,  showNext_, extended_, stopped};
}

// All checks come before the first assignment, so a refusal leaves the current game untouched.
bool FallingBlocks::Restore(const Snapshot& s) {
    const int kinds = s.extended ? kExtendedKinds : kStandardKinds;
    if (s.kind < 0 || s.kind >= kinds || s.nextKind < 0 || s.nextKind >= kinds) return false;
    if (s.level < 1 || s.level > kLastLevel || s.startLevel < 1 || s.startLevel > kLastLevel) return false;
    if (s.row < kTopRow || s.row >= kDepth || s.column < kLeftColumn || s.column > kWidth) return false;
    if (s.score < 0 || s.lines < 0) return false;
    // The stored cells may have been turned, so they are held against the box of the piece and not
    // against its cells in the table.
    const Piece& shape = PieceOf(s.kind);
    for (int i = 0; i < shape.count; ++i) {
        const Cell& cell = s.cells[static_cast<std::size_t>(i)];
        if (cell.row < 1 || cell.row > shape.extent || cell.column < 1 || cell.column > shape.extent) return false;
    }
    well_ = s.well;
    // Supplies count and extent, which the snapshot does not carry; the stored cells then replace
    // those of the table.
    TakeKind(s.kind);
    for (int i = 0; i < cells_.count; ++i)
        cells_.cells[static_cast<std::size_t>(i)] = s.cells[static_cast<std::size_t>(i)];
    nextKind_ = s.nextKind;
    row_ = s.row;
    column_ = s.column;
    score_ = s.score;
    lines_ = s.lines;
    level_ = s.level;
    startLevel_ = s.startLevel;
    showNext_ = s.showNext;
    extended_ = s.extended;
    stopped = s.stopped;
    return true;
}

}  // namespace desk
