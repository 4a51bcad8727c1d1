/*
 * Exercises the drives that show a list of files instead of one directory: found files, a branch,
 * the temporary list and a list file, also when stored in a stream and loaded again. The fixture
 * puts three files and a directory under C:\one and C:\two and wires in an eraser that only
 * records names. FakePanel swaps drives as a panel does, so that leaving a list can be seen to
 * bring the disk drive back. Most lists here are used without any panel.
 */
#include "panels/drives/list_drive.h"

#include "core/files/files.h"
#include "core/files/paths.h"
#include "core/streams/memory_stream.h"
#include "core/system/memory.h"
#include "panels/drives/archived_entries.h"
#include "panels/drives/temp_drive.h"
#include "panels/tools/erase_tool.h"
#include "resources/app/commands.h"
#include "tests/support/host/little_memory.h"
#include "tests/support/panels/panels_test.h"

namespace panels {
namespace {

using Names = std::vector<std::string>;

// Stands where the file panel would, and keeps the drive that it is given.
class FakePanel : public DriveOwner {
public:
    tui::TView& PanelView() override { return view; }
    PanelOptions GetPanelOptions() const override { return {}; }
    // Takes the new drive and hands the old one to the caller, who then owns it; a dropped result
    // destroys the old drive. The result is null when the panel had none.
    std::unique_ptr<TDrive> ExchangeDrive(std::unique_ptr<TDrive> next) override {
        std::swap(drive, next);
        return next;
    }

    tui::TView view{core::TRect()};
    std::unique_ptr<TDrive> drive;
};

class RecordingEraser : public EraseTool {
public:
    // Keeps the names of the latest call only and touches no file, so the disk stays as it was.
    void EraseFileCollection(const TFileRecList& files) override { erased = test::PanelsTest::NamesOf(files); }

    Names erased;
};

class ListDriveTest : public test::PanelsTest {
protected:
    ListDriveTest() {
        drive.Write("one/a.txt", "aaa");
        drive.Write("one/b.c", "b");
        drive.Write("two/c.txt", "cc");
        drive.MakeDirectory("two/sub");
        Wired<EraseTool>() = &eraser;
    }
    // The slot outlives the fixture, so the pointer to its member must be cleared before the
    // eraser is gone.
    ~ListDriveTest() override { Wired<EraseTool>() = nullptr; }

    static TFileRecList Found() {
        TFileRecList files;
        for (const char* path : {"C:\\one\\a.txt", "C:\\one\\b.c", "C:\\two\\c.txt", "C:\\two\\sub"}) {
            files.Append(NewFileRecByName(path));
        }
        return files;
    }

    // A panel on C:\one that has entered a list.
    TListDrive& EnterList(std::unique_ptr<TListDrive> list) {
        panel.drive = std::make_unique<TDrive>(3, &panel, 1);
        static_cast<void>(panel.drive->ChangeDir("C:\\one"));
        // The reference is taken before the move, which leaves the pointer null; it stays good
        // because the panel then owns the same object. The disk drive that comes back in exchange
        // is kept as the list's prev.
        TListDrive& entered = *list;
        entered.prev = panel.ExchangeDrive(std::move(list));
        entered.SetOwner(&panel);
        return entered;
    }

    FakePanel panel;
    RecordingEraser eraser;
};

TEST_F(ListDriveTest, AListShowsItsParentFirstAndFiltersOnlyFiles) {
    TListDrive list("Found", Found(), 1);
    const DirectoryContents all = list.ReadDirectory(SortMode::LongName, {}, "*.*");
    EXPECT_EQ(NamesOf(all.files), (Names{"..", "sub", "a.txt", "b.c", "c.txt"}));
    // The four are three files and the directory sub; the six bytes are 3 + 1 + 2.
    EXPECT_EQ(all.totalsText, "Total: ~4~ files with ~6~ bytes");
    EXPECT_EQ(NamesOf(list.ReadDirectory(SortMode::LongName, {}, "*.txt").files),
              (Names{"..", "sub", "a.txt", "c.txt"}));
}

// Showing a long list of found files once ended the program with run-time error 203: room for one more step of the
// list's growth had been left, but not for the step itself. The user is told that the list lost its last entries.
TEST_F(ListDriveTest, AListTooLongForTheMemoryLeftShedsItsLastEntries) {
    if (!test::kAddressSpaceCanRunOut) GTEST_SKIP() << "the heap has no limit to run into here";
    constexpr int kFound = 200'000;
    constexpr std::size_t kRoom = 3 * 1024 * 1024;
    TFileRecList files;
    const SharedPath owner = SharePath("C:\\many\\");
    for (int file = 0; file < kFound; ++file) {
        files.Append(NewFileRecFromSearch("file " + std::to_string(file), {}, 0, 0, {}, owner));
    }
    TListDrive list("Found", std::move(files), 1);
    // In this style the child process runs the test again from its start, so it builds its own
    // long list.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    std::unique_ptr<char[]> room;
    const auto shed = [&] {
        // Gives back the 3 MiB that were taken before memory was made short, so that the read can
        // begin and runs out on its way. The key is queued first because the read shows the
        // message itself.
        room.reset();
        terminal.WaitFor("were left out").Press("Enter");
        const DirectoryContents shown = list.ReadDirectory(SortMode::LongName, {}, "*.*");
        // The one extra entry allowed in the view is "..". The conditions are returned, not
        // expected, as a failed expectation in the child process would not reach the parent.
        return list.incomplete && shown.files.Count() > 1 && shown.files.Count() <= list.Files().Count() + 1 &&
               list.Files().Count() < kFound && terminal.Finished();
    };
    const auto withRoom = [&] {
        core::InitMemory();
        room = std::make_unique_for_overwrite<char[]>(kRoom);
        test::RunWithLittleMemoryLeft(shed);
    };
    EXPECT_EXIT(withRoom(), testing::ExitedWithCode(0), "");
}

TEST_F(ListDriveTest, AFoundListTellsItsMaskAndText) {
    TListDrive list("Found", Found(), 1);
    list.panelWidth = 60;
    EXPECT_EQ(list.GetDirText(), "Found: *.*");
    list.findMask = "*.txt";
    EXPECT_EQ(list.GetDirText(), "Found: *.txt");
    list.findText = "needle";
    EXPECT_EQ(list.GetDirText(), "Found: *.txt|needle");
}

TEST_F(ListDriveTest, ABranchKeepsItsTitleAlsoWhenStoredWithoutTheBlank) {
    for (const std::string title : {"Branch: C:\\work", "Branch:C:\\work"}) {
        TListDrive list(title, Found(), 1);
        list.panelWidth = 60;
        EXPECT_EQ(list.GetDirText(), title);
    }
}

TEST_F(ListDriveTest, GoingUpOrToTheRootGivesThePanelItsDiskDriveBack) {
    TListDrive& list = EnterList(std::make_unique<TListDrive>("Found", Found(), 1));
    EXPECT_EQ(list.GoUpDir(), "");
    ASSERT_TRUE(panel.drive);
    EXPECT_EQ(panel.drive->kind, DriveKind::Disk);
    EXPECT_EQ(panel.drive->directory, "C:\\one");

    EnterList(std::make_unique<TListDrive>("Found", Found(), 1)).GoRoot();
    ASSERT_TRUE(panel.drive);
    EXPECT_EQ(panel.drive->kind, DriveKind::Disk);
    EXPECT_EQ(panel.drive->directory, "C:\\");
}

TEST_F(ListDriveTest, ErasingInAListUsesTheDiskEvenWithoutADriveBehindIt) {
    TListDrive list("Found", Found(), 1);
    TFileRecList chosen;
    chosen.Append(list.Files().At(0));
    // Its owner lies inside an archive, so it names no file of the disk, and only a.txt reaches
    // the eraser.
    chosen.Append(NewFileRecFromSearch("x", {}, 0, 0, core::FileAttr::Archive, SharePath("C:\\a.zip:\\in")));
    terminal.Press("Enter");
    list.EraseFiles(chosen);
    EXPECT_EQ(eraser.erased, (Names{"a.txt"}));
}

TEST_F(ListDriveTest, TheTemporaryListTakesEachFileOnceAndErasingLeavesTheDisk) {
    TTempDrive temp(1);
    temp.AcceptFiles(Found(), nullptr, false);
    // Found makes new records at each call, so duplicates are known by the file they name and not
    // by the pointer: eight are offered and four kept.
    temp.AcceptFiles(Found(), nullptr, true);
    EXPECT_EQ(TempList().Count(), 4);
    const DirectoryContents contents = temp.ReadDirectory(SortMode::LongName, {}, "*.*");
    EXPECT_EQ(NamesOf(contents.files), (Names{"sub", "a.txt", "b.c", "c.txt"}));

    TFileRecList erased;
    erased.Append(contents.files.At(1));
    temp.EraseFiles(erased);
    EXPECT_EQ(NamesOf(TempList()), (Names{"sub", "b.c", "c.txt"}));
    EXPECT_TRUE(drive.Exists("one/a.txt"));
    EXPECT_EQ(eraser.erased, Names{});
}

TEST_F(ListDriveTest, AListFileNamesFilesByNamesMasksAndQuotes) {
    // Lines that start with a blank or '>' give nothing. A quoted name ends at its closing quote;
    // otherwise the first word counts, as a name or a mask, without a leading '#'. c.txt is named
    // twice, in quotes and by the mask, yet expected once, and a name without a file is dropped.
    drive.Write("list.txt",
                "one/a.txt\n"
                "  indented is ignored\n"
                ">quoted reply\n"
                "\"two/c.txt\" and some words\n"
                "#one/b.c\n"
                "two/*.txt the first word\n"
                "missing.txt\n");
    const auto list = NewListFileDrive("C:\\list.txt", 1);
    ASSERT_TRUE(list);
    EXPECT_EQ(list->kind, DriveKind::ListFile);
    Names names = NamesOf(list->Files());
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (Names{"a.txt", "b.c", "c.txt"}));
    EXPECT_EQ(list->GetDirText(), "List: C:\\list.txt");
}

TEST_F(ListDriveTest, AListLivesOnInTheDesktopFile) {
    TListDrive list("Found", Found(), 2);
    list.findMask = "*.txt";
    core::TMemoryStream stream;
    stream.Put(list);
    // Put leaves the position behind the written list, so reading has to go back to the start.
    stream.Seek(0);
    const auto loaded = stream.Get<TListDrive>();
    ASSERT_TRUE(loaded);
    EXPECT_EQ(loaded->findMask, "*.txt");
    EXPECT_EQ(loaded->viewMode, 2);
    EXPECT_EQ(NamesOf(loaded->Files()), NamesOf(list.Files()));
    EXPECT_EQ(loaded->Files().At(0)->Directory(), "C:\\one");
}

TEST_F(ListDriveTest, AnUnpackedCopyThatIsCurrentIsOpenedAtOnce) {
    const FileRecPtr rec =
        NewFileRecFromSearch("inner.txt", {}, 3, 0x5A6B1234, core::FileAttr::Archive, SharePath("C:\\a.zip:\\in"));
    const std::string copy = ArchivedEntryCopy(*rec);
    ASSERT_TRUE(core::MkDirEx(core::WithoutSeparator(core::GetDirPart(copy))));
    ASSERT_TRUE(core::SaveFile(copy, "abc"));
    // The time is set last, as writing the file would stamp it anew. With three bytes and the
    // record's own time the copy agrees with the record.
    ASSERT_TRUE(core::SetFileTime(copy, PackFileRecTime(*rec)));

    TListDrive list("Found", {}, 1);
    list.OpenFile(*rec, Cmd::ViewFile);
    EXPECT_EQ(sent.Count(Cmd::ViewFile), 1);
    EXPECT_EQ(sent.LastText(Cmd::ViewFile), copy + "|C:\\a.zip:\\in\\inner.txt");
}

TEST_F(ListDriveTest, ADriveWithAViewModeOutOfRangeIsNotLoaded) {
    TDrive disk(3, nullptr, 1);
    // Changed after construction, so that the bad value gets written; it is the load that refuses
    // it, with no object and a failed stream.
    disk.viewMode = 0;
    core::TMemoryStream stream;
    stream.Put(disk);
    stream.Seek(0);
    EXPECT_FALSE(stream.Get<TDrive>());
    EXPECT_FALSE(stream.Ok());
}

}  // namespace
}  // namespace panels
