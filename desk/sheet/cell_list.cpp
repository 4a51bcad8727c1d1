/*
 * Stores the filled cells of a sheet in a stream, reads them back and looks them up by address.
 * One pair of templates serves two forms: the stream constructor and Store use 32-bit counts,
 * while the file form uses 16-bit counts after a type word. ReadCells and ReadCell must take the
 * fields in the order in which WriteCells puts them.
 */
#include "desk/sheet/cell_list.h"

#include <algorithm>
#include <cstdint>

namespace desk {
namespace {

constexpr int kGrowthStep = 10;

// The stored flags word.
constexpr unsigned kKindMask = 0x03;
constexpr unsigned kAlignmentMask = 0x03, kAlignmentShift = 2;
constexpr unsigned kFormatMask = 0x07, kFormatShift = 4;
constexpr unsigned kExportAsNumber = 0x80;

// Kind takes bits 0 and 1, alignment 2 and 3, format 4 to 6 and the export flag bit 7. A number
// aligned right as currency gives 2 + 4 + 0x50 = 0x56.
std::uint16_t PackFlags(const TSheetCell& cell) {
    return static_cast<unsigned>(cell.kind) | static_cast<unsigned>(cell.style.alignment) << kAlignmentShift |
           static_cast<unsigned>(cell.style.format) << kFormatShift | (cell.style.exportAsNumber ? kExportAsNumber : 0);
}

TSheetCell ReadCell(core::TStream& stream) {
    const unsigned flags = stream.Read<std::uint16_t>();
    TSheetCell cell;
    cell.kind = static_cast<CellKind>(flags & kKindMask);
    // Two bits can hold 3, which no alignment has, so it is read as Centred. Kind and format use
    // up all values of their bits and need no limit.
    cell.style.alignment =
        std::min(static_cast<CellAlignment>(flags >> kAlignmentShift & kAlignmentMask), CellAlignment::Centred);
    cell.style.format = static_cast<CellFormat>(flags >> kFormatShift & kFormatMask);
    cell.style.exportAsNumber = flags & kExportAsNumber;
    cell.style.decimals = stream.Read<std::uint8_t>();
    cell.value = Real6(stream);
    cell.text = stream.ReadStr();
    return cell;
}

}  // namespace

// The count, the limit and the growth step, the cells, and a byte that forbids duplicates.
template <class Count>
void TCellList::ReadCells(core::TStream& stream) {
    Count count = stream.Read<Count>();
    stream.Skip(2 * sizeof(Count));
    // The stream is tested before each cell, so a damaged count cannot keep the loop going after
    // the data has failed.
    for (; count > 0 && stream.Ok(); --count) {
        CellAddress address;
        address.col = stream.Read<std::uint8_t>();
        address.row = stream.Read<std::uint16_t>();
        // Only the row can be out of range: a column byte ends at 255, but 16 bits hold rows above
        // 4095.
        if (!address.OnSheet()) stream.Reject();
        // The end is the right hint for cells that arrive in ascending order. If an address comes
        // twice, the later cell wins.
        cells.insert_or_assign(cells.end(), address, ReadCell(stream));
    }
    stream.Skip(1);
}

template <class Count>
void TCellList::WriteCells(core::TStream& stream) const {
    stream.WriteChecked<Count>(cells.size());
    // The limit is written as at least 10, even for an empty list; ReadCells skips it together
    // with the growth step.
    stream.WriteChecked<Count>(std::max<std::size_t>(cells.size(), kGrowthStep));
    stream.Write<Count>(kGrowthStep);
    for (const auto& [address, cell] : cells) {
        stream.Write<std::uint8_t>(address.col);
        stream.Write<std::uint16_t>(address.row);
        stream.Write<std::uint16_t>(PackFlags(cell));
        stream.Write<std::uint8_t>(cell.style.decimals);
        cell.value.Store(stream);
        stream.WriteStr(cell.text);
    }
    stream.Write(false);
}

TCellList::TCellList(core::TStream& stream) { ReadCells<std::uint32_t>(stream); }

void TCellList::Store(core::TStream& stream) const { WriteCells<std::uint32_t>(stream); }

TCellList TCellList::ReadFileForm(core::TStream& stream) {
    if (stream.Read<std::uint16_t>() != kObjType) stream.Reject();
    TCellList list;
    list.ReadCells<std::uint16_t>(stream);
    return list;
}

void TCellList::WriteFileForm(core::TStream& stream) const {
    stream.Write<std::uint16_t>(kObjType);
    WriteCells<std::uint16_t>(stream);
}

// The cell stays in the list, and null means that nothing is stored at the address.
TSheetCell* TCellList::FindCell(CellAddress address) {
    const auto found = cells.find(address);
    return found == cells.end() ? nullptr : &found->second;
}

const TSheetCell* TCellList::FindCell(CellAddress address) const {
    const auto found = cells.find(address);
    return found == cells.end() ? nullptr : &found->second;
}

CellAddress TCellList::Extent() const {
    CellAddress extent;
    // Takes the row of the last address as the greatest, which relies on the row by row order;
    // columns need the maximum. An empty list gives the same answer as a lone A1.
    for (const auto& [address, cell] : cells) extent = {std::max(extent.col, address.col), address.row};
    return extent;
}

}  // namespace desk
