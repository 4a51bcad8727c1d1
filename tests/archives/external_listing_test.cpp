/*
 * Checks how archives that need a separate archiver for their listing are handled: parsing the UC2
 * and AIN text output, the job that ReadArchive hands back, the import of the finished result, and
 * its arrival in a panel. Text goes from a string to a file on the temporary drive, through a
 * TTextReader into a TArcListing, and Entries flattens that into plain records to compare. Tests
 * that depend on the place of temporary files swap the global temp directory and put it back
 * afterwards.
 */
#include "archives/formats/external_listing.h"

#include <gtest/gtest.h>

#include "archives/archive_reading.h"
#include "archives/drive/archive_tools.h"
#include "archives/listing/arc_listing.h"
#include "core/files/directories.h"
#include "core/files/text_reader.h"
#include "core/time/dates.h"
#include "panels/panel/file_panel.h"
#include "panels/window/panel_window.h"
#include "tests/support/archives/listed_entries.h"
#include "tests/support/host/temp_drive.h"
#include "tests/support/panels/panels_test.h"

namespace archives {
namespace {

struct Read {
    std::string path;
    std::uint64_t size;
    host::CalendarTime time;
};

std::vector<Read> Entries(TArcListing& listing) {
    std::vector<Read> entries;
    listing.Rewind();
    while (!listing.AtEnd() && listing.ReadNext()) {
        const ListingRecord& record = listing.Current();
        entries.push_back({listing.CurDir() + record.name, record.size, core::UnpackTime(record.dateTime)});
    }
    return entries;
}

class ExternalListing : public testing::Test {
protected:
    std::unique_ptr<TArcListing> Parse(std::string_view text, bool uc2) {
        drive.Write("listing", text);
        auto reader = core::TTextReader::Open("C:\\listing");
        EXPECT_TRUE(reader);
        return uc2 ? ReadUc2Listing(*reader) : ReadAinListing(*reader);
    }

    test::TempDrive drive;
};

// READ.ME has no date of its own and takes the one last seen, that of the DOCS record: 03-04-1996
// in month-day-year order, hence day 4. NOSIZE lacks a SIZE line and is not counted, which leaves
// DOCS and READ.ME as the two entries.
TEST_F(ExternalListing, Uc2DumpGivesDirectoriesAndFilesWithTheLastDateGiven) {
    const auto listing = Parse(
        "LIST [\\]\n"
        "   DIR\n      NAME=[DOCS]\n      DATE(MDY)=03-04-1996\n      TIME(HMS)=10:20:30\n"
        "LIST [\\DOCS]\n"
        "   FILE\n      NAME=[READ.ME]\n      SIZE=1234\n"
        "   FILE\n      NAME=[NOSIZE]\n"
        "END\n",
        true);
    EXPECT_EQ(listing->EntryCount(), 2u);
    EXPECT_EQ(listing->DirCount(), 0u);
    // The record of the directory itself is passed over when the directory has entries.
    const std::vector<Read> entries = Entries(*listing);
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].path, "\\DOCS\\READ.ME");
    EXPECT_EQ(entries[0].size, 1234u);
    EXPECT_EQ(entries[0].time.year, 1996);
    EXPECT_EQ(entries[0].time.day, 4);
    EXPECT_EQ(entries[0].time.minute, 20);
}

// The "3 files" of the header limits the listing, so the fourth row is never reported. A long name
// pushes its size and date to the next line and still makes one entry. Two-digit years from 80 on
// fall in the 1900s (80 gives 1980), while 05 gives 2005.
TEST_F(ExternalListing, AinListingTakesItsCountAndTwoDigitYears) {
    const auto listing = Parse(
        "AIN archiver\n"
        "X.AIN   : 3 files, 12345 bytes, packed to 6789 bytes, ratio 55%\n"
        "\n\nName Size Date Time\n--------\n"
        "ONE.TXT 100 01-02-98 10:11:12\n"
        "AVERYLONGNAME.TXT\n   200 12-31-05 23:59:58\n"
        "THREE 300 06-07-80 00:00:00\n"
        "NOT.LISTED 1 01-01-90 00:00:00\n",
        false);
    const std::vector<Read> entries = Entries(*listing);
    ASSERT_EQ(entries.size(), 3u);
    EXPECT_EQ(entries[0].path, "\\ONE.TXT");
    EXPECT_EQ(entries[0].time.year, 1998);
    EXPECT_EQ(entries[1].path, "\\AVERYLONGNAME.TXT");
    EXPECT_EQ(entries[1].size, 200u);
    EXPECT_EQ(entries[1].time.year, 2005);
    EXPECT_EQ(entries[1].time.second, 58);
    EXPECT_EQ(entries[2].time.year, 1980);
}

TEST_F(ExternalListing, ArchiveThatOnlyItsArchiverListsAsksForItsJob) {
    const std::string temp = std::exchange(core::Directories().temp, "C:\\tmp\\");
    const std::string uc2 = std::string("UC2\x1A", 4) + std::string(60, '\0');
    drive.Write("a b.uc2", uc2);
    const ArchiveReading reading = ReadArchive("C:\\a b.uc2", [](const ArcEntry&) { return true; });
    EXPECT_EQ(reading.outcome, ReadOutcome::External);
    ASSERT_TRUE(reading.lister);
    const host::JobStep& step = reading.lister->job.steps.at(0);
    EXPECT_EQ(step.outputFile, "C:\\tmp\\!!!QV!!!.TMP");
    // The path is a word of its own kind, so the space in "a b.uc2" does not split it into two
    // arguments.
    ASSERT_EQ(step.words.size(), 3u);
    EXPECT_EQ(step.words[0].text, "UC");
    EXPECT_EQ(step.words[1].text, "~D");
    EXPECT_EQ(step.words[2].kind, host::JobWord::Kind::Path);
    EXPECT_EQ(step.words[2].text, "C:\\a b.uc2");
    // The restart action carries all that the import needs: the sign, the output file up to the
    // bracket, then the archive.
    EXPECT_EQ(reading.lister->restartAction, "[UC2:C:\\tmp\\!!!QV!!!.TMP]C:\\a b.uc2");
    core::Directories().temp = temp;
}

// The order of the calls matters: both refused imports must leave list.tmp in place for the third
// to read. Only the successful import removes the list and the result file.
TEST_F(ExternalListing, ImportNeedsItsSignAndUc2ItsResultFile) {
    drive.Write("list.tmp", "LIST [\\]\nFILE\nNAME=[A]\nSIZE=1\nEND\n");
    EXPECT_EQ(ReadExternalListing("ZIP:C:\\list.tmp]C:\\x.uc2", "C:\\").outcome, ImportOutcome::NotOurs);
    EXPECT_EQ(ReadExternalListing("UC2:C:\\list.tmp]C:\\x.uc2", "C:\\").outcome, ImportOutcome::ArchiverFailed);
    EXPECT_TRUE(drive.Exists("list.tmp"));
    drive.Write("U$~RESLT.OK");
    const ImportedListing imported = ReadExternalListing("UC2:C:\\list.tmp]C:\\x.uc2", "C:\\");
    EXPECT_EQ(imported.outcome, ImportOutcome::Done);
    EXPECT_EQ(imported.archive, "C:\\x.uc2");
    ASSERT_NE(imported.listing, nullptr);
    EXPECT_EQ(imported.listing->EntryCount(), 1u);
    EXPECT_FALSE(drive.Exists("list.tmp"));
    EXPECT_FALSE(drive.Exists("U$~RESLT.OK"));
}

class ExternalListingInPanel : public test::PanelsTest {
protected:
    ExternalListingInPanel() {
        // The views are registered before the window that is built from them opens.
        panels::RegisterPanelViews();
        window = Open<panels::TPanelWindow>(desktop.GetExtent());
        Play();
    }

    panels::TPanelWindow* window = nullptr;
};

// After the restart that the lister needs, no panel waits for the listing; the active one shows it all the same.
TEST_F(ExternalListingInPanel, AnImportedListingReachesTheActivePanel) {
    drive.Write("x.uc2", std::string("UC2\x1A", 4));
    drive.Write("list.tmp", "LIST [\\]\nFILE\nNAME=[A]\nSIZE=1\nEND\n");
    drive.Write("tmp/U$~RESLT.OK");  // where the lister ran
    // The import must run while temp names C:\tmp\, because the result file was written there and
    // not in the root.
    const std::string temp = std::exchange(core::Directories().temp, "C:\\tmp\\");
    ImportExternalListing("UC2:C:\\list.tmp]C:\\x.uc2");
    core::Directories().temp = temp;
    Play();
    panels::TFilePanel& panel = window->Panel(window->ActiveSide());
    EXPECT_EQ(panel.Kind(), panels::DriveKind::Archive);
    EXPECT_GE(panel.files.IndexOfName("A"), 0);
}

}  // namespace
}  // namespace archives
