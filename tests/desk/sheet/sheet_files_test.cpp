#include "desk/sheet/sheet_files.h"

#include "tests/desk/sheet/sheet_fixture.h"
#include "tests/support/host/outside_program.h"
#include "tests/support/host/temp_drive.h"

namespace desk {
namespace {

using namespace std::string_literals;

class SheetFiles : public SheetTest {
protected:
    test::TempDrive drive;
};

TEST_F(SheetFiles, TheWkzFormIsExactAndEveryTruncationIsDamage) {
    Fill({{"B3", "-1.5"}});
    const std::string bytes =
        std::string(256, 11) + "\x24\x04\1\0\x0A\0\x0A\0"s + "\1\2\0\6\0\2\x81\0\0\0\0\xC0\4-1.5\0"s;
    ASSERT_TRUE(WriteSheet(sheet, "a.wkz"));
    EXPECT_EQ(drive.Read("a.wkz"), bytes);

    sheet = ReadSheet("a.wkz")->value();
    EXPECT_EQ(ValueOf("B3"), -1.5);
    EXPECT_EQ(sheet.list.FindCell(At("B3"))->style.alignment, CellAlignment::Right);

    for (std::size_t size = 0; size < bytes.size(); ++size) {
        drive.Write("a.wkz", bytes.substr(0, size));
        EXPECT_FALSE(*ReadSheet("a.wkz")) << size;
    }
    drive.Write("a.wkz", std::string(bytes).replace(266, 1, "\x10"));
    EXPECT_FALSE(*ReadSheet("a.wkz")) << "a row beyond the last";
}

TEST_F(SheetFiles, TooManyCellsAreRefusedBeforeTheFileIsTouched) {
    drive.Write("a.wkz", "old");
    for (int i = 0; i < 65536; ++i) sheet.list.cells[{i % kSheetColumns, i / kSheetColumns}] = {"x"};
    EXPECT_FALSE(WriteSheet(sheet, "a.wkz"));
    EXPECT_EQ(drive.Read("a.wkz"), "old");
}

TEST_F(SheetFiles, CsvImportReadsWholeLinesAndCountsWhatDoesNotFit) {
    drive.Write("a.csv",
                "1.25;;abc;=A1*2\n\n" + std::string(255, ';') + "last;beyond\n" + std::string(4093, '\n') + "below");
    auto imported = ImportCsv("a.csv", ';');
    ASSERT_TRUE(imported);
    EXPECT_EQ(imported->leftOut, 2);

    sheet.list = imported->list;
    RecalcAll(sheet.list);
    EXPECT_EQ(sheet.list.cells.size(), 4);
    EXPECT_EQ(ValueOf("D1"), 2.5);
    EXPECT_EQ(TextOf("IV3"), "last");
}

TEST_F(SheetFiles, TextExportsLayOutTheGrid) {
    Fill({{"A1", "a text that runs on to the next"}, {"C1", "1.50"}, {"B3", "=C1/4"}});
    ASSERT_TRUE(ExportCsv(sheet, "a.csv", {}));
    EXPECT_EQ(drive.Read("a.csv"), "a text that runs on to the next;;1.5\r\n;;\r\n;=C1/4;\r\n");
    ASSERT_TRUE(ExportCsv(sheet, "a.csv", {.separator = ',', .formatted = true, .values = true}));
    EXPECT_EQ(drive.Read("a.csv"), "a text that runs on to the next,,1.50\r\n,,\r\n,0.38,\r\n");
    EXPECT_EQ(test::RunPython("import csv; print(list(csv.reader(open('a.csv', newline=''))))", drive.HostPath()),
              "[['a text that runs on to the next', '', '1.50'], ['', '', ''], ['', '0.38', '']]\n");

    ASSERT_TRUE(ExportText(sheet, "a.txt"));
    EXPECT_EQ(drive.Read("a.txt"), "a text that runs on to       1.50\r\n" + std::string(33, ' ') +
                                       "\r\n           0.38" + std::string(18, ' ') + "\r\n");

    drive.SetMode("a.txt", 0444);
    EXPECT_FALSE(ExportCsv(sheet, "a.txt", {}));
}

TEST_F(SheetFiles, ExportedTablesAreReadByOthersAndByOurselves) {
    Fill({{"A1", "-1.5"}, {"A2", "=22+.25"}, {"B1", "7"}, {"B2", "word"}, {"D2", "1"}});
    sheet.SetStyle(Range("D1", "D2"), {CellFormat::Logical});
    ASSERT_TRUE(ExportDbf(sheet, "a.dbf"));

    EXPECT_EQ(
        test::RunPython("import dbfread; print([list(r.values()) for r in dbfread.DBF('a.dbf')])", drive.HostPath()),
        "[[-1.5, '7', None, None], [22.25, 'word', None, True]]\n");

    sheet.list = ImportDbf("a.dbf").value().list;
    EXPECT_EQ(std::tuple(ValueOf("A2"), TextOf("A1"), TextOf("B2"), TextOf("D2")),
              std::tuple(22.25, "-1.50", "word", "1"));
}

}  // namespace
}  // namespace desk
