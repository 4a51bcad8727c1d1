/*
 * Checks the text of tape job files: single command lines, the names allowed into them, plans
 * built from a list of entries, and the file the lines are written to. The line, name and plan
 * tests compare returned values and need no disk. The last two tests write through a temporary
 * drive C, where the exact bytes of the job file count.
 */
#include "archives/tape/tape_jobs.h"

#include <gtest/gtest.h>

#include "tests/support/host/temp_drive.h"

namespace archives {
namespace {

TEST(TapeJobs, LinesNameTheTapeAndTheDiskSides) {
    EXPECT_EQ(RestoreJobLine("\\GAMES\\OLD", "D:\\RESTORE\\OLD", true),
              "COPYDIR TP:\\GAMES\\OLD D:\\RESTORE\\OLD /I/O/R/C/H");
    // Quotes appear when a path holds a space, and on the tape side they open after TP:, not
    // before it.
    EXPECT_EQ(RestoreJobLine("\\DOCS\\MY LETTER.TXT", "D:\\MY LETTER.TXT", false),
              "COPY TP:\"\\DOCS\\MY LETTER.TXT\" \"D:\\MY LETTER.TXT\" /O/R/C/H");
    EXPECT_EQ(BackupJobLine("C:\\SRC\\A.C", "\\BACKUP\\A.C", false), "COPY C:\\SRC\\A.C TP:\\BACKUP\\A.C /O/R/C/H");
    EXPECT_EQ(BackupJobLine("C:\\SRC", "\\SRC", true), "COPYDIR C:\\SRC TP:\\SRC /I/O/R/C/H");
    // The extension is replaced, so TAPE7.AVT gives TAPE7.RD and not TAPE7.AVT.RD.
    EXPECT_EQ(TapeJobFileName("C:\\ARVID\\TAPE7.AVT", TapeJob::Restore), "C:\\ARVID\\TAPE7.RD");
    EXPECT_EQ(TapeJobFileName("C:\\ARVID\\TAPE7.TDR", TapeJob::Backup), "C:\\ARVID\\TAPE7.WR");
}

TEST(TapeJobs, NamesThatCouldAddLinesOrLeaveTheTargetAreRefused) {
    // A quote would end a quoted path early, and a line break would begin a second command in the
    // job.
    for (const std::string_view name : {"..", ".", "", "a\"b", "a\r\nCOPY x", "a\\..\\b", "up/x", "tab\there"}) {
        EXPECT_FALSE(IsSafeTapeJobName(name)) << name;
    }
    for (const std::string_view name : {"README.TXT", "my letter.txt", "...x", "\x88\xA3\xE0\xEB"}) {
        EXPECT_TRUE(IsSafeTapeJobName(name)) << name;
    }
}

TEST(TapeJobs, PlansNameEachEntryOnBothSidesAndRefuseHostileNames) {
    const std::vector<TapeJobEntry> entries = {
        {"OLD", "OLD", true},
        {"my letter.txt", "MYLETT~1.TXT", false},
        {"a\"b", "A_B", false},
        {"..", "..", true},
    };
    // The first name of an entry goes to the tape path and the second to the disk path, so
    // MYLETT~1.TXT needs no quotes.
    const TapeJobPlan restore = PlanRestoreJob("GAMES", entries, "D:\\RESTORE\\", "*.*");
    EXPECT_EQ(restore.lines,
              (std::vector<std::string>{"COPYDIR TP:\\GAMES\\OLD D:\\RESTORE\\OLD /I/O/R/C/H",
                                        "COPY TP:\"\\GAMES\\my letter.txt\" D:\\RESTORE\\MYLETT~1.TXT /O/R/C/H"}));
    EXPECT_EQ(restore.directoriesToMake, std::vector<std::string>{"D:\\RESTORE\\OLD"});
    EXPECT_EQ(restore.refused, (std::vector<std::string>{"a\"b", ".."}));
    const TapeJobPlan backup = PlanBackupJob("C:\\SRC", "", entries);
    EXPECT_EQ(backup.lines.front(), "COPYDIR C:\\SRC\\OLD TP:\\OLD /I/O/R/C/H");
    EXPECT_EQ(backup.refused.size(), 2U);
    // A directory that cannot be named spoils the path of every entry, so the plan has no lines at
    // all.
    EXPECT_EQ(PlanBackupJob("C:\\SRC", "BAD\"DIR", entries).lines.size(), 0U) << "a hostile catalogue directory";
}

TEST(TapeJobs, ANewFileBeginsWithIdentAndALaterRunAppends) {
    test::TempDrive drive;
    const auto first = WriteTapeJob("C:\\TAPE7.RD", {"COPY TP:\\A C:\\A /O/R/C/H"});
    ASSERT_TRUE(first.status);
    EXPECT_TRUE(first.created);
    const auto second = WriteTapeJob("C:\\TAPE7.RD", {"COPY TP:\\B C:\\B /O/R/C/H"});
    ASSERT_TRUE(second.status);
    EXPECT_FALSE(second.created);
    // The second run adds an empty line and its command, but no second IDENT.
    EXPECT_EQ(drive.Read("TAPE7.RD"), "IDENT\r\n\r\nCOPY TP:\\A C:\\A /O/R/C/H\r\n\r\nCOPY TP:\\B C:\\B /O/R/C/H\r\n");
}

TEST(TapeJobs, AJobFileThatCannotBeWrittenReportsWhy) {
    test::TempDrive drive;
    const auto written = WriteTapeJob("C:\\NO\\SUCH\\DIR\\TAPE7.WR", {"COPY x TP:\\x /O/R/C/H"});
    EXPECT_FALSE(written.status);
    EXPECT_NE(written.status.Error(), host::DosError::None);
}

}  // namespace
}  // namespace archives
