/*
 * Writes description files to a test drive, changes them with `ApplyDescriptionChanges`, and
 * compares both the text that `ReadDescription` finds and the exact bytes left in the file. A
 * rewritten entry has its name padded to 13 columns, and rewritten files end their lines with CR
 * LF. The last tests go from the single file to a directory scan that attaches descriptions to its
 * records, and to the setting that names the files to look for.
 */
#include "panels/descriptions/descriptions.h"

#include "app/settings/panel_settings.h"
#include "panels/drives/directory_scan.h"
#include "tests/support/panels/panels_test.h"

namespace panels {
namespace {

using app::FileManagerOption;

class DescriptionsTest : public test::PanelsTest {
protected:
    static std::string DescFile() { return OnC("descript.ion"); }

    std::string Contents() const { return drive.Read("descript.ion"); }

    // A change with a new text sets or adds an entry, one with a new name renames it, and one with
    // neither asks for its removal. An empty new text is thus not the same as none.
    static host::Status Change(DescriptionChange change) { return ApplyDescriptionChanges(DescFile(), {change}); }

    // The marker tells an entry that is absent from one whose text is empty.
    static std::string TextOf(std::string_view name) {
        const auto found = ReadDescription(DescFile(), name);
        return found ? found->text : "<none>";
    }
};

TEST_F(DescriptionsTest, QuotedNamesAreFoundChangedAndRemovedWithoutTheirQuotes) {
    drive.Write("descript.ion", "\"my notes\"   Things to remember\r\nplain.txt  Plain\r\n");
    EXPECT_EQ(TextOf("my notes"), "Things to remember");

    ASSERT_TRUE(Change({.name = "my notes", .newText = "Changed"}));
    // The quotes count towards the padding: `"my notes"` takes 10 columns and gets 3 blanks, and
    // `"new one"` below takes 9 and gets 4. The untouched `plain.txt` keeps its two blanks.
    EXPECT_EQ(Contents(), "\"my notes\"   Changed\r\nplain.txt  Plain\r\n");
    ASSERT_TRUE(Change({.name = "new one", .newText = "Added"}));
    EXPECT_EQ(TextOf("new one"), "Added");
    ASSERT_TRUE(Change({.name = "my notes"}));
    EXPECT_EQ(Contents(), "plain.txt  Plain\r\n\"new one\"    Added\r\n");
}

TEST_F(DescriptionsTest, LinesOfOtherFilesAreCopiedWhole) {
    // The long line must come through uncut. Only its line end changes, from LF to CR LF.
    const std::string longLine = "other.txt " + std::string(300, 'x');
    drive.Write("descript.ion", longLine + "\nmine.txt Old\n");
    ASSERT_TRUE(Change({.name = "mine.txt", .newText = "New"}));
    EXPECT_EQ(Contents(), longLine + "\r\nmine.txt     New\r\n");
}

TEST_F(DescriptionsTest, ARemovedEntryTakesItsContinuationLinesAlong) {
    // A line that starts with a blank or a tab continues the entry above it. Left behind, it would
    // join the description of another file. The last line has no line end and gains one.
    drive.Write("descript.ion", "a.txt First\r\n  more of a\r\n\tand more\r\nb.txt Second");
    ASSERT_TRUE(Change({.name = "a.txt"}));
    EXPECT_EQ(Contents(), "b.txt Second\r\n");
}

TEST_F(DescriptionsTest, EveryLineOfTheFileChangesAndTheFirstIsShown) {
    // Names match without regard to case, so both lines belong to the file and both are renamed,
    // although only the first is shown.
    drive.Write("descript.ion", "twice.txt One\r\nTWICE.TXT Two\r\n");
    EXPECT_EQ(TextOf("twice.txt"), "One");
    ASSERT_TRUE(Change({.name = "twice.txt", .newName = "renamed.txt"}));
    EXPECT_EQ(Contents(), "renamed.txt  One\r\nrenamed.txt  Two\r\n");
}

TEST_F(DescriptionsTest, TheLastEntryGoneLeavesTheFileEmptyOrErasesIt) {
    app::GetPanelSettings().fileManager.Clear(FileManagerOption::EraseEmptyDescriptionFile);
    drive.Write("descript.ion", "only.txt Alone\r\n");
    ASSERT_TRUE(Change({.name = "only.txt"}));
    EXPECT_EQ(Contents(), "");

    drive.Write("descript.ion", "only.txt Alone\r\n");
    app::GetPanelSettings().fileManager.Set(FileManagerOption::EraseEmptyDescriptionFile);
    ASSERT_TRUE(Change({.name = "only.txt"}));
    EXPECT_FALSE(drive.Exists("descript.ion"));
}

TEST_F(DescriptionsTest, KeptDescriptionsSurviveTheRemoval) {
    app::GetPanelSettings().fileManager.Set(FileManagerOption::KeepDescriptions);
    drive.Write("descript.ion", "kept.txt Still here\r\n");
    // The removal reports success even though the setting keeps the entry.
    ASSERT_TRUE(Change({.name = "kept.txt"}));
    EXPECT_EQ(TextOf("kept.txt"), "Still here");
    // An emptied text empties the entry, which stays.
    ASSERT_TRUE(Change({.name = "kept.txt", .newText = ""}));
    EXPECT_EQ(TextOf("kept.txt"), "");
}

TEST_F(DescriptionsTest, ANameWithALineBreakIsRefusedAndTheOthersAreWritten) {
    const std::vector<DescriptionChange> changes{{.name = "bad\nname", .newText = "Injected"},
                                                 {.name = "good.txt", .newText = "Fine"}};
    // The error of the refused change is returned although the change after it was written, so a
    // failure does not mean that the file is unchanged. A line break in a name would start a line
    // of its own in the file.
    EXPECT_EQ(ApplyDescriptionChanges(DescFile(), changes).Error(), host::DosError::InvalidName);
    EXPECT_EQ(Contents(), "good.txt     Fine\r\n");
}

TEST_F(DescriptionsTest, ALinkInPlaceOfTheFileIsNeverFollowed) {
    drive.Write("elsewhere", "target.txt Mine\r\n");
    drive.MakeLink("descript.ion", "elsewhere");
    // The change fails instead of writing through the link, and the file it points to keeps its
    // contents.
    EXPECT_FALSE(Change({.name = "target.txt", .newText = "Changed"}));
    EXPECT_EQ(drive.Read("elsewhere"), "target.txt Mine\r\n");
}

TEST_F(DescriptionsTest, ADirectoryReadGivesEachRecordItsOwnDescription) {
    // `File` and `file` differ only in case, and each gets its own line, so an exact match goes
    // before one that ignores case. `ALONE.TXT` has no exact match and still serves `alone.txt`.
    drive.Write("dir/files.bbs", "File Upper\r\nfile Lower\r\n\"with blank\" Spaced\r\nALONE.TXT Alike\r\n");
    for (const char* name : {"File", "file", "with blank", "alone.txt"}) drive.Write("dir/" + std::string(name));
    ScannedDirectory scan = ScanDirectory(OnC("dir"), "*.*", SortMode::LongName);
    ASSERT_EQ(scan.descriptionFile, OnC("dir\\files.bbs"));
    AttachDescriptions(scan.files, scan.descriptionFile);
    std::vector<std::string> texts;
    for (const FileRecPtr& rec : scan.files) texts.push_back(std::string(rec->DescriptionText()));
    EXPECT_EQ(NamesOf(scan.files),
              (std::vector<std::string>{"..", "alone.txt", "File", "file", "files.bbs", "with blank"}));
    // In the order of the names above; `..` and the description file itself have no entry and give
    // an empty text.
    EXPECT_EQ(texts, (std::vector<std::string>{"", "Alike", "Upper", "Lower", "", "Spaced"}));
}

TEST_F(DescriptionsTest, TheSettingGivesTheNamesThatAreTried) {
    app::GetPanelSettings().descriptionFiles = "notes.txt;/switch;bad|name;descript.ion";
    // The entries `/switch` and `bad|name` are dropped before counting. Numbers start at 1, so 2
    // gives `descript.ion`, and a number past the end gives an empty name.
    EXPECT_EQ(DescriptionFileNames(), (std::vector<std::string>{"notes.txt", "descript.ion"}));
    EXPECT_EQ(GetDescriptionFileName(2), "descript.ion");
    EXPECT_EQ(GetDescriptionFileName(3), "");
    drive.Write("descript.ion");
    EXPECT_EQ(LocateDescriptionFile("C:\\"), OnC("descript.ion"));
    // The preferred `notes.txt` does not exist on the drive, so the search falls back to the file
    // that does.
    EXPECT_EQ(LocateDescriptionFile("C:\\", "notes.txt"), OnC("descript.ion"));
}

}  // namespace
}  // namespace panels
