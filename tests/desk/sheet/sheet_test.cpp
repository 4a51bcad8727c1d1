#include "desk/sheet/cell_search.h"
#include "desk/sheet/formula.h"
#include "tests/desk/sheet/sheet_fixture.h"

namespace desk {
namespace {

using Kind = CellProblem::Kind;

TEST(CellAddress, NamesAndAddressesAgree) {
    for (const auto& [name, address] :
         {std::pair{"A1", CellAddress{0, 0}}, {"Z10", {25, 9}}, {"AA1", {26, 0}}, {"IV4096", {255, 4095}}}) {
        EXPECT_EQ(CellName(address), name);
        EXPECT_EQ(ParseCellAddress(name), address);
    }
    EXPECT_EQ(ParseCellAddress("@ab@12"), (CellAddress{27, 11}));
    for (const char* bad : {"IW1", "ABC1", "A0", "A4097", "A", "1A", "1", "A$1", ""})
        EXPECT_FALSE(ParseCellAddress(bad)) << bad;
}

TEST(CellText, FollowsTheFormat) {
    using enum CellFormat;
    const std::tuple<CellFormat, long double, const char*> cases[] = {
        {AsTyped, 1, "typed"},
        {Fixed, 2.675L, "2.68"},
        {Fixed, -0.001L, "0.00"},
        {Fixed, 9.999L, "10.00"},
        {General, 1234567.1L, "1,234,567.1"},
        {General, -123, "-123"},
        {General, -1234, "-1,234"},
        {Scientific, -1250, "-1.25E+0003"},
        {Scientific, 1, " 1.0E+0000"},
        {Logical, 0, "False"},
        {Percent, 0.125L, "12.50%"},
        {Hidden, 1, ""},
    };
    for (const auto& [format, value, expected] : cases) {
        EXPECT_EQ(FormatCellText({"typed", CellKind::Number, {.format = format, .decimals = 2}, Real6(value)}),
                  expected);
    }
    EXPECT_EQ(FormatCellText({"abc", CellKind::Text, {Fixed}}), "abc");
}

TEST_F(SheetTest, FormulasReadCellsAndRanges) {
    Fill({{"A1", "1"}, {"A2", "2"}, {"A3", "inf"}, {"B1", "100"}, {"CH1", "4"}, {"CH2", "5"}});
    const std::pair<const char*, double> cases[] = {
        {"=a2*3+Z9", 6},    {"=SUM(A1:A3)", 3},         {"=MUL(A1:A3)", 2},   {"=SUM(A1:A3,10)", 13},
        {"=SUM(A3:A1)", 0}, {"=-SUM(@A@1:@B@9)", -103}, {"=SUM(CH1:CH2)", 9}, {"=MUL(A1+A2,3)", 9},
    };
    for (const auto& [formula, value] : cases) {
        Fill({{"C9", formula}});
        EXPECT_EQ(ValueOf("C9"), value) << formula;
    }
    for (const char* bad : {"=SUM(A1:A2,SUM(B1:B2))", "=SUM(A1:A2:A3)", "=A1:A2", "=A1+*2"}) {
        EXPECT_FALSE(sheet.Enter(At("C9"), bad).accepted) << bad;
        EXPECT_EQ(ValueOf("C9"), 9) << "a mistyped formula must leave the cell alone";
    }
}

TEST_F(SheetTest, EveryKindOfChangeReachesEveryKindOfReference) {
    Fill({{"A1", "2"},
          {"B1", "=A1*3"},
          {"B2", "=@A@1"},
          {"B3", "=A1 MOD 3"},
          {"B4", "=SUM(A1:A9)+B1"},
          {"B5", "=SQR A1"}});
    Fill({{"A1", "5"}});
    EXPECT_EQ(std::tuple(ValueOf("B1"), ValueOf("B2"), ValueOf("B3"), ValueOf("B4"), ValueOf("B5")),
              std::tuple(15, 5, 2, 20, 25));
    for (const char* change : {"text", ""}) {
        Fill({{"A1", "5"}, {"A1", change}});
        EXPECT_EQ(ValueOf("B4"), 0);
    }
}

TEST_F(SheetTest, ALongChainIsNoCycleAndARealOneIsReportedOnce) {
    for (int row = 2; row < kSheetRows; ++row) {
        const std::string formula = "=" + CellName({0, row - 1}) + "+1+0*" + CellName({0, row - 2});
        sheet.list.cells[{0, row}] = {formula, CellKind::Formula};
    }
    EXPECT_EQ(sheet.Enter(At("A2"), "2").problems, CellProblems{});
    EXPECT_EQ(ValueOf("A4096"), 4096);

    const Sheet::Entry entry = sheet.Enter(At("A1"), "=A4096");
    EXPECT_FALSE(entry.accepted);
    EXPECT_EQ(entry.problems, (CellProblems{{Kind::Circular, At("A1")}}));
}

TEST_F(SheetTest, FailuresWhileRecalculatingNameTheirCell) {
    Fill({{"A1", "1"}, {"A2", "=1/A1"}});
    EXPECT_EQ(sheet.ClearBlock(Range("A1", "A1")), (CellProblems{{Kind::Invalid, At("A2")}}));
    EXPECT_EQ(ValueOf("A2"), 0);
    EXPECT_EQ(sheet.Enter(At("B1"), "=1E30*1E30").problems, (CellProblems{{Kind::TooLarge, At("B1")}}));
    EXPECT_EQ(sheet.Enter(At("B2"), "=B1").problems, CellProblems{});
    EXPECT_NEAR(ValueOf("B2"), 1.7e38, 1e27);
}

TEST(Formula, OnlyReferencesMove) {
    const std::pair<const char*, const char*> cases[] = {
        {"=a2+@A2+A@2+@A@2", "=B1+@A1+B@2+@A@2"},
        {"=A2MOD2ORB2#C2", "=B1MOD2ORC1#D1"},
        {"=$A2+1E5+0B11+A2H+CH2", "=$A2+1E5+0B11+A2H+CH2"},
        {"=SUM(CH2:CH3)+SINA2", "=SUM(CI1:CI2)+SINB1"},
        {"=A1+IV2", "=REF+REF"},
    };
    for (const auto& [formula, moved] : cases) {
        EXPECT_EQ(MoveReferences(formula, [](CellAddress cell) { return cell + CellAddress{1, -1}; }), moved);
    }
}

TEST_F(SheetTest, PastedFormulasAreMovedAndEvaluated) {
    Fill({{"A1", "1"}, {"B2", "=A1+@A@1+A2"}, {"D5", "old"}, {"E1", "=D6"}});
    const CellBlock block = sheet.CopyBlock(Range("A1", "B2"));
    Fill({{"A1", "10"}});

    sheet.PasteBlock(block, At("C5"));
    EXPECT_EQ(TextOf("D6"), "=C5+@A@1+C6");
    EXPECT_EQ(TextOf("D5"), "");
    EXPECT_EQ(ValueOf("E1"), 11);

    const std::size_t before = sheet.list.cells.size();
    sheet.PasteBlock(block, At("IV4096"));
    EXPECT_EQ(sheet.list.cells.size(), before + 1);
}

TEST_F(SheetTest, ReferencesFollowInsertedAndDeletedLines) {
    Fill({{"A2", "1"}, {"A5", "2"}, {"B1", "=A2+A5+SUM(A1:A4096)"}, {"IV1", "last"}});
    sheet.InsertRowOrColumn(SheetLine::Row, At("A3"));
    EXPECT_EQ(TextOf("B1"), "=A2+A6+SUM(A1:A4096)");
    sheet.InsertRowOrColumn(SheetLine::Column, At("A3"));
    EXPECT_EQ(sheet.list.cells.size(), 3);

    sheet.modified = false;
    sheet.DeleteRowOrColumn(SheetLine::Row, At("A2"));
    EXPECT_EQ(TextOf("C1"), "=B2+B5+SUM(B1:B4095)");
    EXPECT_EQ(ValueOf("C1"), 4);
    EXPECT_TRUE(sheet.modified);
}

TEST(CellSearch, MatchesWordsAndRoundedValues) {
    const TSheetCell words{"xabc ABC"}, number{"0.10", CellKind::Number, {}, Real6(0.1L)};
    EXPECT_EQ(MatchCell(words, {.text = "abc"}), 1);
    EXPECT_EQ(MatchCell(words, {.text = "abc", .wholeWords = true}), 5);
    EXPECT_FALSE(MatchCell(words, {.text = "abc", .caseSensitive = true, .wholeWords = true}));
    EXPECT_TRUE(MatchCell(number, {.text = ".1", .byValue = true}));
    EXPECT_FALSE(MatchCell({"0"}, {.text = "0", .byValue = true}));
}

}  // namespace
}  // namespace desk
