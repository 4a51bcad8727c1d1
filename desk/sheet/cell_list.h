#pragma once

#include <map>
#include <memory>

#include "core/objects/object.h"
#include "core/streams/stream.h"
#include "desk/sheet/cell.h"
#include "desk/sheet/cell_address.h"

namespace desk {

// The filled cells of a sheet, row by row.
class TCellList : public core::TObject {
public:
    static constexpr std::uint16_t kObjType = 1060;

    TCellList() = default;
    // As a framed object the list has the form of any sorted collection.
    explicit TCellList(core::TStream& stream);
    void Store(core::TStream& stream) const override;

    // In a WKZ file it has the type number and 16-bit counts. Both report through the stream.
    static TCellList ReadFileForm(core::TStream& stream);
    void WriteFileForm(core::TStream& stream) const;

    // Null for an empty cell.
    TSheetCell* FindCell(CellAddress address);
    const TSheetCell* FindCell(CellAddress address) const;
    // The largest column and the largest row in use.
    CellAddress Extent() const;

    // Calls `visit(address, cell)` for each filled cell of a range, which must not add or remove any.
    void ForEachIn(CellRange range, auto visit) const {
        for (auto it = cells.lower_bound(range.first); it != cells.end() && it->first <= range.last;) {
            const CellAddress address = it->first;
            if (range.Contains(address)) {
                visit(address, it->second);
                ++it;
            } else {
                it = cells.lower_bound({range.first.col, address.row + (address.col >= range.first.col)});
            }
        }
    }

    std::map<CellAddress, TSheetCell> cells;

private:
    template <class Count>
    void ReadCells(core::TStream& stream);
    template <class Count>
    void WriteCells(core::TStream& stream) const;
};

}  // namespace desk
