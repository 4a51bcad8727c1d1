/*
 * Tests reading and writing of table files, their memos, and the conversion of numbers and dates
 * to their stored text. The tables come from an independent program, so the reader is not checked
 * against its own writer. Sound files are then cut or altered byte by byte, and the code must
 * refuse them or stay within their bounds.
 */
#include <gtest/gtest.h>

#include "core/text/country.h"
#include "desk/dbf/dbf_memo.h"
#include "desk/dbf/dbf_table.h"
#include "desk/dbf/dbf_values.h"
#include "tests/desk/dbf/sample_table.h"

namespace desk {
namespace {

std::string MemoOf(TDbfTable& table, int record) {
    // The memo must be the table's last field, as it is in the sample table.
    const auto memo = OpenDbfMemo(table.FileName(), table.FieldText(record, table.Fields().back()));
    return memo ? memo->ReadChars(memo->GetSize()) : "(none)";
}

TEST(DbfTable, ReadsAnotherProgramsTablesWithBothKindsOfMemo) {
    for (const auto& [dialect, memoFile] : {std::pair{"db3", "people.dbt"}, {"fp", "people.fpt"}}) {
        const test::TempDrive drive;
        MakeSampleTable(drive, dialect);
        const auto table = TDbfTable::Open("people.dbf");
        ASSERT_TRUE(table);
        EXPECT_EQ(table->recordCount, 3);
        EXPECT_EQ(table->RecordsInFile(), 3);
        EXPECT_EQ(table->FieldText(1, table->Fields()[0]), "Bob       ");
        EXPECT_EQ(MemoOf(*table, 0), "A note on Ann");

        const std::string memos = drive.Read(memoFile);
        // The memo file now ends in the middle of the text, and such a memo is refused, not
        // returned in part.
        drive.Write(memoFile, memos.substr(0, memos.find("on Ann")));
        EXPECT_EQ(MemoOf(*table, 0), "(none)");
    }
}

TEST(DbfTable, ADamagedHeaderNeverLeadsOutsideARecordOrTheFile) {
    const test::TempDrive drive;
    MakeSampleTable(drive, "db3");
    const std::string sound = drive.Read("people.dbf");

    for (std::size_t at = 0; at < sound.size(); ++at) {
        // Three damages are tried at every byte of the file: cut off there, set to 0, and set to
        // 7. Open may refuse the result; if it does not, the checks below must hold.
        for (const std::string& damaged : {sound.substr(0, at), std::string(sound).replace(at, 1, 1, '\0'),
                                           std::string(sound).replace(at, 1, 1, '\7')}) {
            drive.Write("people.dbf", damaged);
            const auto table = TDbfTable::Open("people.dbf");
            if (!table) continue;
            for (const TDbfFieldItem& field : table->Fields()) {
                const int length = table->FieldText(0, field).size();
                ASSERT_TRUE(length == 0 || field.offset + length <= table->RecordLength()) << at;
            }
            // Indices count from zero, so these are the first record past the end and the first
            // offset past a record.
            ASSERT_FALSE(table->Write(table->RecordsInFile(), 0, "*")) << at;
            ASSERT_FALSE(table->Write(0, table->RecordLength(), "*")) << at;
        }
    }
}

TEST(DbfValues, NumbersKeepTheirDigitsOrAreRefused) {
    // The digits are rounded as text. A double steps by 1/64 at this size and would hold .671875,
    // which gives .67.
    EXPECT_EQ(FormatDbfNumber("123456789012345.675", 19, 2), " 123456789012345.68");
    EXPECT_EQ(FormatDbfNumber("- .5", 5, 2), "-0.50");
    EXPECT_EQ(FormatDbfNumber("007", 2, 0), " 7");
    EXPECT_EQ(FormatDbfNumber("1E2", 5, 1), "100.0");
    EXPECT_EQ(FormatDbfNumber("abc", 2, 0), " 0");
    // Rounding makes 100, which needs three places, so the number is refused and not cut.
    EXPECT_EQ(FormatDbfNumber("99.5", 2, 0), std::nullopt);
}

TEST(DbfValues, DatesFollowTheCountryAndTheCalendar) {
    core::CountrySettings() = {};
    EXPECT_EQ(FormatDbfDate("19991231"), "31-12-1999");
    EXPECT_EQ(ParseDbfDate("1.2.3", 2026), "20030201");
    // 2000 is a leap year because 400 divides it; 1900, in the list below, is not.
    EXPECT_EQ(ParseDbfDate("29/2/2000", 2026), "20000229");
    EXPECT_EQ(ParseDbfDate("  -  -", 2026), "        ");
    // 257 would become a valid day 1 if it were cut to a byte.
    for (const char* bad : {"29.2.1900", "31.4.2020", "1.13.2020", "257.1.2020", "1.1.12020"}) {
        EXPECT_FALSE(ParseDbfDate(bad, 2026)) << bad;
    }
}

}  // namespace
}  // namespace desk
