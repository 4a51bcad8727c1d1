/*
 * Renames entries on a temporary drive and then reads the directory back, so that the record, the
 * names on disk and the descript.ion file can be checked against one another. RenameEntry gives
 * two results, one for the name and one for the descriptions, and the second may fail while the
 * first holds.
 */
#include "fileops/rename/rename_entry.h"

#include <gtest/gtest.h>

#include "core/files/files.h"
#include "tests/support/host/faulty_drive.h"
#include "tests/support/host/temp_drive.h"

namespace fileops {
namespace {

using Names = std::vector<std::string>;

TEST(RenameEntry, ATypedTrailingDotGoesButADotNameStays) {
    // The outer spaces have to go before the dot, which is not last until they have.
    EXPECT_EQ(TidyNewName(" new. "), "new");
    EXPECT_EQ(TidyNewName(".."), "..");
    EXPECT_EQ(TidyNewName("a.b"), "a.b");
}

TEST(RenameEntry, ANewCaseIsANewNameAndNothingIsReplaced) {
    test::TempDrive drive;
    drive.Write("d/name", "one");
    drive.Write("d/other", "two");
    auto rec = panels::NewFileRecByName("C:\\d\\name");
    // Where case does not count, NAME already exists as the entry itself; that must not pass for a
    // name that is taken.
    EXPECT_TRUE(RenameEntry(*rec, "NAME").renamed);
    EXPECT_EQ(rec->longName, "NAME");
    EXPECT_EQ(RenameEntry(*rec, "other").renamed.Error(), host::DosError::FileExists);
    EXPECT_EQ(drive.Names("d"), (Names{"NAME", "other"}));
    EXPECT_EQ(drive.Read("d/other"), "two");
}

// The entry's own directory counts, not the current one, as for an entry of a list of found files.
TEST(RenameEntry, TheDescriptionFollowsInTheEntrysOwnDirectory) {
    test::TempDrive drive;
    drive.Write("here/f", "decoy");
    drive.Write("here/descript.ion", "f not this one\n");
    drive.Write("there/f", "real");
    drive.Write("there/descript.ion", "f the real one\n");
    ASSERT_TRUE(core::ChDirEx("C:\\here"));
    auto rec = panels::NewFileRecByName("C:\\there\\f");
    EXPECT_TRUE(RenameEntry(*rec, "g").renamed);
    const std::string lines = drive.Read("there/descript.ion");
    EXPECT_TRUE(lines.starts_with("g ") && lines.find("the real one") != std::string::npos) << lines;
    EXPECT_EQ(drive.Read("here/descript.ion"), "f not this one\n");
    EXPECT_EQ(drive.Names("here"), (Names{"descript.ion", "f"}));
}

TEST(RenameEntry, ADescriptionFileThatCannotBeWrittenStaysAsItWas) {
    test::TempDrive drive;
    drive.Write("f");
    drive.Write("descript.ion", "f about f\n");
    test::FaultyDrive faults;
    // Only writing fails, so the rename goes through and the description file, which could not be
    // rewritten, keeps its old line for f.
    faults.FailAll(test::FileOp::Write, host::DosError::DiskFull);
    auto rec = panels::NewFileRecByName("C:\\f");
    const RenameOutcome outcome = RenameEntry(*rec, "g");
    EXPECT_TRUE(outcome.renamed);
    EXPECT_FALSE(outcome.descriptions);
    EXPECT_EQ(drive.Read("descript.ion"), "f about f\n");
}

TEST(RenameEntry, ADescriptionFileIsRenamedPlainly) {
    test::TempDrive drive;
    drive.Write("descript.ion", "descript.ion itself\n");
    auto rec = panels::NewFileRecByName("C:\\descript.ion");
    EXPECT_TRUE(RenameEntry(*rec, "old.ion").renamed);
    // The line that names descript.ion is not changed to old.ion: the file moves with its contents
    // as they were.
    EXPECT_EQ(drive.Read("old.ion"), "descript.ion itself\n");
}

}  // namespace
}  // namespace fileops
