#pragma once

#include <gtest/gtest.h>

#include <string>

#include "desk/sheet/sheet.h"

namespace desk {

// A sheet whose cells are reached by name.
class SheetTest : public testing::Test {
protected:
    static CellAddress At(std::string_view name) { return ParseCellAddress(name).value(); }
    static CellRange Range(std::string_view first, std::string_view last) { return {At(first), At(last)}; }

    void Fill(std::initializer_list<std::pair<const char*, const char*>> entries) {
        for (const auto& [name, text] : entries) ASSERT_TRUE(sheet.Enter(At(name), text).accepted) << name << text;
    }

    double ValueOf(std::string_view name) const { return sheet.list.cells.at(At(name)).value.Value(); }
    std::string TextOf(std::string_view name) const {
        const TSheetCell* cell = sheet.list.FindCell(At(name));
        return cell ? cell->text : "";
    }

    Sheet sheet;
};

}  // namespace desk
