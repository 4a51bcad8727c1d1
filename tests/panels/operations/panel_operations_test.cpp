#include <sys/stat.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <filesystem>
#include <functional>

#include "app/history/histories.h"
#include "app/settings/panel_settings.h"
#include "app/usermenu/user_menu.h"
#include "core/files/files.h"
#include "core/time/dates.h"
#include "host/files/drives.h"
#include "host/files/image/fat_volume.h"
#include "panels/operations/attributes.h"
#include "panels/operations/drag_drop.h"
#include "panels/operations/launchers.h"
#include "panels/operations/name_case.h"
#include "panels/operations/run_names.h"
#include "panels/panel/drive_letter_bar.h"
#include "panels/panel/file_panel.h"
#include "panels/panel/navigation.h"
#include "panels/panel/panel_info_line.h"
#include "panels/quick/quick_dirs.h"
#include "panels/tools/copy_tool.h"
#include "panels/tools/erase_tool.h"
#include "panels/tree/dir_tree.h"
#include "panels/tree/tree_cache.h"
#include "panels/tree/tree_view.h"
#include "panels/window/panel_window.h"
#include "resources/app/commands.h"
#include "resources/app/histories.h"
#include "resources/panels/commands.h"
#include "resources/panels/quick_dirs.h"
#include "tests/support/host/faulty_drive.h"
#include "tests/support/host/outside_program.h"
#include "tests/support/panels/panels_test.h"
#include "tui/program/all_views.h"
#include "tui/program/system_error.h"

namespace panels {
namespace {

using test::PanelsTest;
using Names = std::vector<std::string>;

// Erases from the disk, as the real tool does, and tells the panels.
class DiskEraser : public EraseTool {
public:
    explicit DiskEraser(const test::TempDrive& drive) : drive_(drive) {}

    void EraseFileCollection(const TFileRecList& files) override {
        for (const FileRecPtr& rec : files) static_cast<void>(core::EraseEx(rec->FullName()));
        RereadPanelsForPath("C:\\dir");
    }

private:
    const test::TempDrive& drive_;
};

class PanelOperationsTest : public PanelsTest {
protected:
    PanelOperationsTest() {
        drive.Write("dir/a.c", "a");
        drive.Write("dir/b.c", "bb");
        drive.Write("dir/File", "F");
        drive.Write("dir/file", "f");
        drive.MakeDirectory("dir/sub");
        static_cast<void>(core::ChDirEx("C:\\dir"));
        ActivePanelDir().clear();
        RegisterPanelViews();
        window = Open<TPanelWindow>(desktop.GetExtent());
        Play();
    }

    TFilePanel& Panel() { return window->Panel(window->ActiveSide()); }
    void Select(std::initializer_list<std::string_view> names) {
        for (std::string_view name : names)
            Panel().SetSelected(*Panel().files.At(Panel().files.IndexOfName(name)), true);
    }
    void PutCursorOn(std::string_view name) { Panel().SetCurrent(Panel().files.IndexOfName(name)); }
    std::string CurrentName() { return Panel().CurrentRec()->longName; }
    // In the left half, as Ctrl+T shows it.
    TDirTreeView& OpenTree() {
        MakerOf(HalfMode::Tree) = MakeTreePanel;
        RegisterTreeViews();
        Press("Ctrl+T");
        MakerOf(HalfMode::Tree) = nullptr;
        return dynamic_cast<TDirTreeView&>(window->View(Side::Left));
    }

    TPanelWindow* window = nullptr;
};

TEST_F(PanelOperationsTest, ACaseChangeNeverRenamesOverAnotherFile) {
    PutCursorOn("file");
    terminal.Press("Down Down Enter");  // "Capital first" for the name
    ExpectMessage("Cannot rename");
    ChangeNameCase(Panel());
    Play();
    EXPECT_EQ(drive.Read("dir/File"), "F");
    EXPECT_EQ(drive.Read("dir/file"), "f");
}

// "É" is an escape in the program's name, whose digits are no letters: lowering them named the same file again, and the
// rename onto itself failed.
TEST_F(PanelOperationsTest, ACaseChangeKeepsTheCharactersThatTheCaseTablesDoNotKnow) {
    drive.Write("dir/\u00C9clair", "e");
    drive.Write("dir/\u0416\u0423\u041A", "z");
    Panel().Reread();
    Select(
        {"\xFD"
         "C9clair",
         "\x86\x93\x8A"});
    terminal.Press("Down Enter");  // lower case for the name
    ChangeNameCase(Panel());
    Play();
    EXPECT_FALSE(terminal.Shows("Cannot rename"));
    EXPECT_EQ(drive.Names("dir"), (Names{"File", "a.c", "b.c", "file", "sub", "\u00C9clair", "\u0436\u0443\u043A"}));
    EXPECT_EQ(WithNameCase("\xFD"
                           "C9CLAIR.\xFD\xFD"
                           "0490",
                           {app::CaseChange::Capital, app::CaseChange::Lower}),
              "\xFD"
              "C9clair.\xFD\xFD"
              "0490");
}

TEST_F(PanelOperationsTest, ACaseChangeRenamesTheSelectedFilesAndTheirDescriptionsFollow) {
    drive.Write("dir/descript.ion", "a.c the first\nb.c the second\n");
    Select({"a.c", "b.c"});
    terminal.Press("Down Down Down Down Tab Down Down Down Down Enter");  // upper case, both parts
    ChangeNameCase(Panel());
    Play();
    EXPECT_EQ(drive.Names("dir"), (Names{"A.C", "B.C", "File", "descript.ion", "file", "sub"}));
    const std::string descriptions = drive.Read("dir/descript.ion");
    EXPECT_NE(descriptions.find("A.C "), std::string::npos) << descriptions;
    EXPECT_NE(descriptions.find("B.C "), std::string::npos) << descriptions;
    EXPECT_EQ(descriptions.find("a.c"), std::string::npos) << descriptions;
    // Each file is unselected once done, also after an earlier one has taken its new name.
    for (int i = 0; i < Panel().files.Count(); ++i) EXPECT_FALSE(Panel().files.At(i)->selected) << i;
}

TEST(NameCase, WordsEndWhereTheInputLinesWordsEnd) {
    using app::CaseChange;
    struct Case {
        std::string_view name;
        CaseChange nameMode;
        CaseChange extensionMode;
        std::string_view result;
    };
    for (const Case c : {
             Case{"my_long_file.txt", CaseChange::CapitalWords, CaseChange::None, "My_long_file.txt"},
             Case{"o'neil's plan-b.TXT", CaseChange::CapitalWords, CaseChange::Lower, "O'neil's Plan-B.txt"},
             Case{"two words.doc", CaseChange::Capital, CaseChange::None, "Two words.doc"},
             Case{"  (old) notes.md", CaseChange::Capital, CaseChange::Capital, "  (Old) notes.Md"},
             Case{"_hidden", CaseChange::Capital, CaseChange::None, "_hidden"},
             Case{"README", CaseChange::Lower, CaseChange::Upper, "readme"},
             Case{".profile", CaseChange::Upper, CaseChange::Capital, ".Profile"},
         }) {
        EXPECT_EQ(WithNameCase(c.name, {c.nameMode, c.extensionMode}), c.result) << c.name;
    }
}

// On a disk whose names are case-exact, the old name in the other panel would name no file.
TEST_F(PanelOperationsTest, ACaseChangeShowsInEveryPanelOfTheDirectory) {
    TFilePanel& other = window->Panel(window->PassiveSide());
    ASSERT_EQ(other.dirText, Panel().dirText);
    PutCursorOn("a.c");
    terminal.Press("Down Down Down Down Enter");  // upper case for the name
    ChangeNameCase(Panel());
    Play();
    Names shown;
    for (int i = 0; i < other.files.Count(); ++i) shown.push_back(other.files.At(i)->longName);
    EXPECT_NE(std::ranges::find(shown, "A.c"), shown.end());
    EXPECT_EQ(std::ranges::find(shown, "a.c"), shown.end());
}

TEST_F(PanelOperationsTest, EscStopsACaseChangeAtItsNextLookForKeys) {
    for (const char* name : {"n1", "n2", "n3", "n4", "n5", "n6"}) drive.Write(std::string("dir/") + name, name);
    Panel().Reread();
    Select({"n1", "n2", "n3", "n4", "n5", "n6"});
    // Each rename takes ten ticks, so the box looks for keys before the third; Esc is pressed during the second.
    test::FaultyDrive faults;
    faults.SetRule([&](const test::FileCall& call) {
        if (call.op != test::FileOp::Rename) return host::DosError::None;
        terminal.clock.AdvanceTicks(10);
        if (faults.Count(test::FileOp::Rename) == 2) terminal.TypeAhead("Esc");
        return host::DosError::None;
    });
    terminal.Press("Down Down Down Down Enter");  // upper case for the name
    ChangeNameCase(Panel());
    Play();
    EXPECT_EQ(drive.Names("dir"), (Names{"File", "N1", "N2", "a.c", "b.c", "file", "n3", "n4", "n5", "n6", "sub"}));
}

TEST_F(PanelOperationsTest, AFileWhoseAttributesCannotBeSetIsNamedAndStaysSelected) {
    drive.MakeLink("dir/dangling", "nowhere");
    Panel().Reread();
    Select({"a.c", "dangling"});
    terminal.Press("Space Enter");  // read-only, for all of them
    ExpectMessage("Cannot change the attributes");
    EditAttributes(Panel(), false);
    Play();
    EXPECT_EQ(drive.Mode("dir/a.c") & S_IWUSR, 0u);
    EXPECT_EQ(SelectedNamesOf(Panel().files), Names{"dangling"});
}

TEST_F(PanelOperationsTest, ADirectoryWhosePathWouldBeTooLongIsRefusedWithAMessage) {
    std::string deep = "dir";
    while (deep.size() < 240) deep += "/directory";
    drive.MakeDirectory(deep + "/beyond-the-limit");
    std::string dos = "C:\\" + deep;
    std::replace(dos.begin(), dos.end(), '/', '\\');
    GoToPath(Panel(), dos + "\\.");
    ASSERT_EQ(Panel().dirText, dos);
    PutCursorOn("beyond-the-limit");
    ExpectMessage("longer than 255 characters");
    EnterCurrent(Panel());
    Play();
    EXPECT_EQ(Panel().dirText, dos);
}

// Stands for the other computer's drive: every directory holds one directory "sub".
class RemoteDrive : public TDrive {
public:
    explicit RemoteDrive(DriveOwner* panel) : TDrive(DriveKind::Link, panel, 0) { directory = "C:\\"; }
    host::Status ChangeDir(std::string_view path) override {
        directory = path;
        return {};
    }
    std::string GetDirText() const override { return "LINK:" + directory; }
    std::string GetDirectory() const override { return GetDirText(); }
    DirectoryContents ReadDirectory(SortMode sortMode, PanelOptions options, std::string_view) override {
        DirectoryContents contents{.files = TFileRecList(sortMode)};
        contents.files.panelOptions = options;
        contents.files.Append(
            NewFileRecFromSearch("sub", {}, 0, 0, host::FileAttr::Directory, SharePath(GetDirText())));
        return contents;
    }
};

TEST_F(PanelOperationsTest, EnterOnADirectoryOfTheOtherComputerEntersIt) {
    InstallDrive(Panel(), std::make_unique<RemoteDrive>(&Panel()));
    PutCursorOn("sub");
    EnterCurrent(Panel());
    Play();
    EXPECT_EQ(Panel().dirText, "LINK:C:\\sub");
}

TEST_F(PanelOperationsTest, ErasingTheSelectionPutsTheCursorOnTheFirstFileAfterItThatStays) {
    DiskEraser eraser(drive);
    Wired<EraseTool>() = &eraser;
    Select({"b.c", "File"});
    PutCursorOn("b.c");
    EraseSelected(Panel(), false);
    Play();
    Wired<EraseTool>() = nullptr;
    EXPECT_EQ(NamesOf(Panel().files), (Names{"..", "sub", "a.c", "file"}));
    EXPECT_EQ(CurrentName(), "file");
}

TEST_F(PanelOperationsTest, ANameOnTheCommandLineIsOneWordWhateverItHolds) {
    drive.Write("dir/$(touch x) y 'q'");
    const std::string word = CommandWord("C:\\dir\\$(touch x) y 'q'");
    const std::string script = "cd " + drive.HostPath("dir") + " && printf %s " + word;
    FILE* shell = popen(script.c_str(), "r");
    ASSERT_NE(shell, nullptr);
    char output[512] = {};
    const std::size_t length = fread(output, 1, sizeof output - 1, shell);
    pclose(shell);
    EXPECT_EQ(std::string(output, length), drive.HostPath("dir/$(touch x) y 'q'"));
    EXPECT_FALSE(drive.Exists("dir/x"));
}

TEST_F(PanelOperationsTest, EverySelectedNameReachesTheClipboardLineHoweverLongTheList) {
    Names expected;
    for (int i = 0; i < 12; ++i) {
        const std::string name =
            "a_rather_long_file_name_number_" + std::string(1, static_cast<char>('a' + i)) + ".txt";
        drive.Write("dir/" + name, "x");
        expected.push_back(name);
    }
    Panel().Reread();
    for (const std::string& name : expected) Select({name});
    NamesToClipboard(Panel());
    Play();
    std::string joined;
    for (const std::string& name : expected) joined += (joined.empty() ? "" : " ") + name;
    EXPECT_EQ(program.clipboardLine, joined);
}

TEST_F(PanelOperationsTest, AHistoryEntryThatIsGoneIsNamedAsADirectoryOrAFile) {
    for (const auto& [entry, message] :
         {std::pair{"C:\\gone\\", "Directory C:\\gone\\"}, std::pair{"C:\\gone.lst", "File C:\\gone.lst"}}) {
        app::GetHistories().dirs = {{"C:\\dir\\"}, {entry}};  // the first is where the panel stands
        terminal.Press("Enter");
        ExpectMessage(message);
        DirHistoryCommand(Panel());
    }
    EXPECT_EQ(Panel().dirText, "C:\\dir");
}

TEST_F(PanelOperationsTest, ViewingADirectoryCountsItAndTheSelectedDirectories) {
    drive.Write("dir/sub/f", "12345");
    drive.Write("dir/two/g", "123");
    Panel().Reread();
    Select({"two"});
    PutCursorOn("sub");
    SendCommand(&Panel(), Cmd::PanelView);
    EXPECT_EQ(Panel().files.At(Panel().files.IndexOfName("sub"))->size, 5);
    EXPECT_EQ(Panel().files.At(Panel().files.IndexOfName("two"))->size, 3);
    EXPECT_EQ(Panel().Selection().size, 3);
}

// A name must stay one name, exactly, and never become an option of the program that reads the list.
TEST_F(PanelOperationsTest, AListOfSelectedNamesHoldsEachExactNameAndNoneReadsAsAnOption) {
    drive.Write("dir/\xE6\x96\x87\xE4\xBB\xB6 \xD1\x84.txt", "x");  // Chinese and Cyrillic
    drive.Write("dir/two\nlines", "x");
    drive.Write("dir/-C..", "x");
    Panel().Reread();
    Select({"a.c"});
    for (const FileRecPtr& rec : Panel().files) {
        const bool foreign = std::any_of(rec->longName.begin(), rec->longName.end(),
                                         [](char c) { return static_cast<unsigned char>(c) >= 0x80; });
        const bool hostile = rec->longName.starts_with("two") || rec->longName.starts_with("-C") || foreign;
        if (hostile) Panel().SetSelected(*rec, true);
    }
    const std::optional<app::PanelLists> lists = app::WritePanelLists();
    ASSERT_TRUE(lists);
    std::string entries = core::LoadFile(lists->active).ValueOr("");
    static_cast<void>(core::EraseEx(lists->active));
    std::vector<std::string> names;
    for (std::size_t end; (end = entries.find('\0')) != std::string::npos; entries.erase(0, end + 1)) {
        names.push_back(entries.substr(0, end));
    }
    EXPECT_EQ(entries, "") << "every name ends with a NUL";
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names,
              (std::vector<std::string>{"./-C..", "a.c", "two\nlines", "\xE6\x96\x87\xE4\xBB\xB6 \xD1\x84.txt"}));
}

TEST_F(PanelOperationsTest, AListFileFromTheHistoryIsLeftForTheDirectoryThatHoldsIt) {
    drive.Write("lists/names.lst", "C:\\dir\\a.c\r\n");
    app::GetHistories().dirs = {{"C:\\dir\\"}, {"C:\\lists\\names.lst"}};
    terminal.Press("Enter");
    DirHistoryCommand(Panel());
    ASSERT_EQ(Panel().Kind(), DriveKind::ListFile);
    GoUp(Panel());
    EXPECT_EQ(Panel().dirText, "C:\\lists");
}

TEST_F(PanelOperationsTest, TheDriveLetterBarNarrowsToFitItsPanel) {
    app::GetPanelSettings().features.Set(app::PanelFeature::DriveLetterBar);
    window->Destroy();
    window = Open<TPanelWindow>(desktop.GetExtent());
    Play();
    const TDriveLetterBar& bar = *Panel().driveBar;
    const std::string& shown = bar.Shown();
    ASSERT_TRUE(shown.starts_with("[ ")) << shown;
    EXPECT_TRUE(shown.ends_with(" * ]")) << shown;
    EXPECT_NE(shown.find("C "), std::string::npos);

    const int letters = static_cast<int>(shown.size() - 3) / 2;
    const core::TRect half{Panel().origin.x, 1, Panel().origin.x + 2 * letters + 2, window->size.y - 1};
    Panel().ChangeBounds(half);
    Play();
    EXPECT_TRUE(Panel().driveBar->Shown().starts_with('[') && !Panel().driveBar->Shown().starts_with("[ "))
        << Panel().driveBar->Shown();
    app::GetPanelSettings().features.Clear(app::PanelFeature::DriveLetterBar);
}

TEST_F(PanelOperationsTest, ADateThatAPackedDateCannotHoldIsNoDateAndTwoDigitYearsComeNearNow) {
    PutCursorOn("a.c");
    const auto before = core::GetFileTime(OnC("dir\\a.c"));
    ASSERT_TRUE(before);
    terminal.Press("Tab Tab").Type("01-02-2150").Press("Enter");
    EditAttributes(Panel(), true);
    Play();
    EXPECT_EQ(*core::GetFileTime(OnC("dir\\a.c")), *before);

    PutCursorOn("a.c");
    terminal.Press("Tab Tab").Type("01-02-95").Press("Enter");
    EditAttributes(Panel(), true);
    Play();
    EXPECT_EQ(core::UnpackTime(*core::GetFileTime(OnC("dir\\a.c"))).year, 1995);
}

// Notes what it was asked to copy, and where to.
class CopyLog : public CopyTool {
public:
    void CopyFileCollection(const CopyRequest& request) override {
        targets.push_back(GetCopyPreset().target);
        counts.push_back(request.files.Count());
    }

    std::vector<std::string> targets;
    std::vector<int> counts;
};

TEST_F(PanelOperationsTest, ADirectoryIsNeverDroppedIntoItselfButElsewhereItIsCopied) {
    CopyLog copies;
    Wired<CopyTool>() = &copies;
    TFilePanel& target = window->Panel(Side::Right);
    TFilePanel& source = window->Panel(Side::Left);
    const core::TPoint inside = target.MakeGlobal({2, target.size.y - 1});

    TFileRecList own;
    own.Append(NewFileRecByName("C:\\dir"));
    app::DroppedFiles ontoItself{.files = &own, .source = tui::ViewRef<>(&source), .where = inside};
    EXPECT_TRUE(DropFiles(target, ontoItself));
    EXPECT_TRUE(copies.targets.empty());

    drive.MakeDirectory("elsewhere");
    TFileRecList other;
    other.Append(NewFileRecByName("C:\\elsewhere"));
    app::DroppedFiles fromElsewhere{.files = &other, .source = tui::ViewRef<>(&source), .where = inside};
    EXPECT_TRUE(DropFiles(target, fromElsewhere));
    EXPECT_EQ(copies.targets, std::vector<std::string>{"C:\\dir"});
    EXPECT_TRUE(GetCopyPreset().target.empty());
    Wired<CopyTool>() = nullptr;
}

// Stands for an archive panel, which copies its entries itself when they are dropped.
class ArchiveSource : public tui::TView {
public:
    ArchiveSource() : TView({0, 0, 1, 1}) { eventMask = tui::kAllEvents; }
    void HandleEvent(tui::TEvent& event) override {
        if (event.IsBroadcast(Cmd::DropFromArchive)) {
            ++copied;
            ClearEvent(event);
        }
    }
    int copied = 0;
};

TEST_F(PanelOperationsTest, FilesDroppedOnTheTreeAreCopiedThereUnlessAnArchiveCopiesThem) {
    TDirTreeView& tree = OpenTree();
    CopyLog copies;
    Wired<CopyTool>() = &copies;
    TFileRecList files;
    files.Append(NewFileRecByName("C:\\dir\\a.c"));
    const core::TPoint onRoot = tree.MakeGlobal({1, 0});

    ArchiveSource archive;
    tui::Broadcast(
        &tree, Cmd::FilesDropped,
        tui::EventInfo::Of(app::DroppedFiles{.files = &files, .source = tui::ViewRef<>(&archive), .where = onRoot}));
    EXPECT_EQ(archive.copied, 1);
    EXPECT_TRUE(copies.targets.empty());

    TFilePanel& panel = window->Panel(Side::Right);
    tui::Broadcast(
        &tree, Cmd::FilesDropped,
        tui::EventInfo::Of(app::DroppedFiles{.files = &files, .source = tui::ViewRef<>(&panel), .where = onRoot}));
    EXPECT_EQ(copies.targets, std::vector<std::string>{"C:\\"});
    Wired<CopyTool>() = nullptr;
}

TEST_F(PanelOperationsTest, AQuickDirectoryOnAnotherDriveShowsThatDrivesTree) {
    const test::TempDrive other('D');
    other.MakeDirectory("far/away");
    SetQuickDir(0, "D:\\far");
    TDirTreeView& tree = OpenTree();
    tui::TEvent key = tui::TEvent::OfKey(host::Key::Alt1);
    tree.HandleEvent(key);
    SetQuickDir(0, "");
    EXPECT_EQ(tree.FocusedPath(), "D:\\far");
}

// The cached tree of a changed drive is mended where it changed while a view shows it, and else dropped.
TEST_F(PanelOperationsTest, AChangedTreeIsMendedOnlyWhileAViewShowsIt) {
    program.Insert(std::make_unique<TTreeCacheWatcher>());
    for (const bool shown : {true, false}) {
        SCOPED_TRACE(shown);
        const std::string unheard = shown ? "unheard" : "unheard-too";
        if (shown) {
            ASSERT_TRUE(OpenTree().ReadTree(true));
        } else {
            Press("Ctrl+T");
        }
        ASSERT_EQ(window->Mode(Side::Left) == HalfMode::Tree, shown);
        ASSERT_TRUE(GetDirTree('C', true));
        drive.MakeDirectory(unheard);  // outside the branch that changes, so not read again
        drive.MakeDirectory("dir/new-" + unheard);

        tui::MessageAllViews(tui::EventKind::Command, Cmd::TreeChanged, "C:\\dir");
        const DirTreePtr tree = GetDirTree('C', false);
        ASSERT_TRUE(tree);
        EXPECT_GT(FindTreePath(*tree, "C:\\dir\\new-" + unheard), 0);
        EXPECT_EQ(FindTreePath(*tree, "C:\\" + unheard) > 0, !shown);
    }
}

// Either panel that counts directory sizes needs the drive's tree, the passive one as much as the focused one.
TEST_F(PanelOperationsTest, EitherPanelThatCountsDirectorySizesKeepsTheDrivesTree) {
    for (const bool focused : {true, false}) {
        SCOPED_TRACE(focused);
        for (const Side side : {Side::Left, Side::Right}) {
            const bool counts = (side == window->ActiveSide()) == focused;
            window->Panel(side).panelOptions.Set(app::PanelOption::DirectorySizes, counts);
        }
        std::string inUse = "C";
        tui::MessageAllViews(tui::EventKind::Command, Cmd::DriveInUse, &inUse);
        EXPECT_EQ(inUse, "");
    }
}

TEST_F(PanelOperationsTest, BackslashInTheTreesSearchEntersTheFirstFoundDirectoryThatHoldsOthers) {
    drive.MakeDirectory("dir/sa");
    drive.MakeDirectory("dir/sb/inner");
    TDirTreeView& tree = OpenTree();
    static_cast<void>(tree.ReadTree(true));
    tree.GoToPath("C:\\dir\\sa");
    for (const char ch : {'s', '\\'}) {
        tui::TEvent key = tui::TEvent::OfKey(host::MakeKey(0, ch));
        tree.HandleEvent(key);
    }
    EXPECT_EQ(tree.FocusedPath(), "C:\\dir\\sb\\inner");
}

// Removes empty directories, as the real tool would remove any.
class DirectoryEraser : public EraseTool {
public:
    void EraseFileCollection(const TFileRecList& files) override {
        for (const FileRecPtr& rec : files) static_cast<void>(core::RmDirEx(rec->FullName()));
    }
};

TEST_F(PanelOperationsTest, ADirectoryErasedInTheTreeLeavesTheTree) {
    drive.MakeDirectory("dir/gone");
    program.Insert(std::make_unique<TTreeCacheWatcher>());
    TDirTreeView& tree = OpenTree();
    tree.GoToPath("C:\\dir\\gone");
    ASSERT_EQ(tree.FocusedPath(), "C:\\dir\\gone");
    DirectoryEraser eraser;
    Wired<EraseTool>() = &eraser;
    tui::SendCommand(&tree, Cmd::EraseFiles);
    Wired<EraseTool>() = nullptr;
    Play();
    EXPECT_FALSE(drive.Exists("dir/gone"));
    EXPECT_FALSE(terminal.Shows("gone"));  // the file panel was read before it was made
}

// Choosing a drive that is a damaged image once said only that the directory cannot be read.
TEST_F(PanelOperationsTest, ChoosingADamagedImageDriveSaysWhatIsWrongAndWhere) {
    tui::LoadKeyNames();
    test::RunShell("mkfs.fat -C disk.img 1440 >/dev/null", drive.HostPath());
    {
        // Cluster 2 leads to itself, and the root holds a file that starts there.
        std::FILE* file = std::fopen(drive.HostPath("disk.img").c_str(), "r+b");
        ASSERT_NE(file, nullptr);
        std::fseek(file, 512 + 3, SEEK_SET);
        std::fputc(2, file);
        std::fputc(0, file);
        std::fclose(file);
    }
    host::TheDrives().Mount('E', std::make_shared<host::FatVolume>(drive.HostPath("disk.img")));
    TFilePanel& panel = window->Panel(Side::Left);
    for (const std::string_view choice : {"E:", "E:\\"}) {
        terminal
            .Then([&] {
                EXPECT_TRUE(terminal.Shows("Drive E: is a damaged disk image:")) << choice << terminal.Text();
                EXPECT_TRUE(terminal.Shows("disk.img")) << choice;
            })
            .Press("Esc");
        ChangeDrive(panel, choice);
        EXPECT_TRUE(terminal.Finished()) << choice;
    }
    host::TheDrives().Mount('E', nullptr);
    EXPECT_EQ(panel.dirText.substr(0, 2), "C:");
}

// Typed by `cd`, as a directory too large for the memory that is left once stopped the program.
TEST_F(PanelOperationsTest, APanelSaysWhyTheDirectoryItWasSentToCannotBeRead) {
    const struct {
        host::DosError error;
        const char* text;
    } cases[] = {{host::DosError::OutOfMemory, "Not enough memory for this directory"},
                 {host::DosError::GeneralFailure, "This directory cannot be read"}};
    for (const auto& [error, text] : cases) {
        // The look whether it can be listed at all passes; reading it whole fails.
        test::FaultyDrive faults;
        int lists = 0;
        faults.SetRule([&](const test::FileCall& call) {
            const bool reading = call.op == test::FileOp::List && call.path == "C:\\dir\\sub" && ++lists > 1;
            return reading ? error : host::DosError::None;
        });
        GoToDirectory(Panel(), "C:\\dir\\sub");
        Play();
        EXPECT_TRUE(terminal.Shows(text)) << terminal.Text();
        GoToDirectory(Panel(), "C:\\dir");
    }
    Play();
    EXPECT_FALSE(terminal.Shows("this directory"));
}

// Drive E: an image of mkfs.fat's whose directory SUB has a "." entry that names cluster 9 instead of SUB's own.
void MountImageWithADamagedDirectory(const std::string& hostDirectory) {
    test::RunShell("mkfs.fat -C disk.img 1440 >/dev/null && MTOOLS_SKIP_CHECK=1 mmd -i disk.img ::SUB", hostDirectory);
    std::FILE* file = std::fopen((hostDirectory + "/disk.img").c_str(), "r+b");
    ASSERT_NE(file, nullptr);
    std::fseek(file, 33 * 512 + 26, SEEK_SET);
    std::fputc(9, file);
    std::fclose(file);
    host::TheDrives().Mount('E', std::make_shared<host::FatVolume>(hostDirectory + "/disk.img"));
}

// Enter on a directory that cannot be read once left the panel where it was without a word.
TEST_F(PanelOperationsTest, EnteringADirectoryThatCannotBeReadSaysSo) {
    tui::LoadKeyNames();
    MountImageWithADamagedDirectory(drive.HostPath());
    TFilePanel& panel = window->Panel(Side::Left);
    ASSERT_TRUE(GoToDirectory(panel, "E:\\"));
    panel.SetCurrent(panel.files.IndexOfName("SUB"));
    window->Select();
    panel.Select();
    terminal.Press("Enter")
        .Then([&] {
            EXPECT_TRUE(terminal.Shows("Drive E: is a damaged disk image:")) << terminal.Text();
            EXPECT_TRUE(terminal.Shows("A directory leads back to itself or above."));
        })
        .Press("Esc");
    Play();
    EXPECT_TRUE(terminal.Finished());
    EXPECT_EQ(panel.dirText, "E:\\");
    host::TheDrives().Mount('E', nullptr);
}

// A directory of a damaged image chosen from the history was said not to exist.
TEST_F(PanelOperationsTest, ADamagedDirectoryChosenFromTheHistorySaysWhatIsWrong) {
    tui::LoadKeyNames();
    MountImageWithADamagedDirectory(drive.HostPath());
    app::GetHistories().dirs = {{"C:\\dir\\"}, {"E:\\SUB\\"}};  // the first is where the panel stands
    terminal.Press("Enter")
        .Then([&] {
            EXPECT_TRUE(terminal.Shows("Drive E: is a damaged disk image:")) << terminal.Text();
            EXPECT_TRUE(terminal.Shows("A directory leads back to itself or above."));
            EXPECT_FALSE(terminal.Shows("does not exist"));
        })
        .Press("Esc");
    DirHistoryCommand(Panel());
    EXPECT_TRUE(terminal.Finished());
    EXPECT_EQ(Panel().dirText, "C:\\dir");
    host::TheDrives().Mount('E', nullptr);
}

// After Enter on a directory that could not be read the cursor went to the first entry, as if the panel had been read
// anew, and not back to that directory.
TEST_F(PanelOperationsTest, TheCursorStaysOnADirectoryThatCouldNotBeEntered) {
    tui::LoadKeyNames();
    MountImageWithADamagedDirectory(drive.HostPath());
    test::RunShell("MTOOLS_SKIP_CHECK=1 mmd -i disk.img ::AAA ::AAA/DEEP", drive.HostPath());
    TFilePanel& panel = window->Panel(Side::Left);
    ASSERT_TRUE(GoToDirectory(panel, "E:\\"));
    window->Select();
    panel.Select();
    panel.SetCurrent(panel.files.IndexOfName("SUB"));
    terminal.Press("Enter").WaitFor("damaged disk image").Press("Esc");
    Play();
    EXPECT_TRUE(terminal.Finished());
    EXPECT_EQ(panel.dirText, "E:\\");
    ASSERT_NE(panel.CurrentRec(), nullptr);
    EXPECT_EQ(panel.CurrentRec()->longName, "SUB");
    host::TheDrives().Mount('E', nullptr);
}

// A typed "cd", the tree window or a quick directory leading into a damaged image did nothing, and said nothing.
TEST_F(PanelOperationsTest, ADamagedDirectoryAskedForByNameSaysWhatIsWrong) {
    tui::LoadKeyNames();
    MountImageWithADamagedDirectory(drive.HostPath());
    SetQuickDir(0, "E:\\SUB");
    // The way, and where the panel is before and after: a "cd SUB" typed on the image's root named no drive.
    struct Way {
        std::function<void()> ask;
        const char* from;
    };
    const Way ways[] = {
        {[&] { SendCommand(&Panel(), Cmd::ChangeDirectory, std::string("E:\\SUB")); }, "C:\\dir"},
        {[&] { SendCommand(&Panel(), Cmd::FirstQuickDir); }, "C:\\dir"},
        {[&] { SendCommand(&Panel(), Cmd::ChangeDirectory, std::string("SUB")); }, "E:\\"},
        {[&] { SendCommand(&Panel(), Cmd::ChangeDirectory, std::string("\\SUB")); }, "E:\\"},
    };
    for (const Way& way : ways) {
        SendCommand(&Panel(), Cmd::ChangeDirectory, std::string(way.from));
        ASSERT_EQ(Panel().dirText, way.from);
        // Nothing would be tried again, so no Retry is offered.
        terminal.WaitFor("Drive E: is a damaged disk image:")
            .Then([&] {
                EXPECT_TRUE(terminal.Shows("A directory leads back to itself or above.")) << terminal.Text();
                EXPECT_FALSE(terminal.Shows("Retry")) << terminal.Text();
            })
            .Press("Esc");
        way.ask();
        EXPECT_TRUE(terminal.Finished());
        EXPECT_EQ(Panel().dirText, way.from);
    }
    // The damage met above is not why a directory that is not there cannot be entered.
    terminal.WaitFor("E:\\NOSUCH")
        .Then([&] { EXPECT_FALSE(terminal.Shows("damaged")) << terminal.Text(); })
        .Press("Esc");
    SendCommand(&Panel(), Cmd::ChangeDirectory, std::string("E:\\NOSUCH"));
    EXPECT_TRUE(terminal.Finished());
    EXPECT_EQ(Panel().dirText, "E:\\");
    SendCommand(&Panel(), Cmd::ChangeDirectory, std::string("C:\\dir"));
    SetQuickDir(0, "");
    host::TheDrives().Mount('E', nullptr);
}

// A typed "cd" to a directory that is not there, or to a file, emptied the command line and did nothing else.
TEST_F(PanelOperationsTest, ADirectoryAskedForByNameThatIsNotThereSaysSo) {
    drive.Write("dir/file.txt", "x");
    // The directory as the box names it, where "\nosuch" was called "C:\\nosuch".
    const std::array<std::pair<std::string, std::string>, 4> cases{{{"nosuch", "C:\\dir\\nosuch"},
                                                                    {"file.txt", "C:\\dir\\file.txt"},
                                                                    {"\\nosuch\\deeper", "C:\\nosuch\\deeper"},
                                                                    {"C:\\dir\\nosuch\\", "C:\\dir\\nosuch\\"}}};
    for (const auto& [name, shown] : cases) {
        terminal.WaitFor("does not exist.")
            .Then([&] { EXPECT_TRUE(terminal.Shows("Directory " + shown + ' ')) << terminal.Text(); })
            .Press("Esc");
        SendCommand(&Panel(), Cmd::ChangeDirectory, name);
        EXPECT_TRUE(terminal.Finished()) << name;
        EXPECT_EQ(Panel().dirText, "C:\\dir");
    }
}

// Away from a disk a name is joined to the panel's title: "cd sub" in a list or an archive, or a double click on "*"
// of the drive letters, said that "TEMP:\sub" or "TEMP:\TEMP:" did not exist.
TEST_F(PanelOperationsTest, ANameAskedForAwayFromADiskIsNotCalledMissing) {
    SendCommand(&Panel(), Cmd::ChangeDrive, std::string("TEMP:"));
    ASSERT_EQ(Panel().Kind(), DriveKind::Temp);
    for (const std::string name : {"sub", "TEMP:", ".."}) {
        SendCommand(&Panel(), Cmd::ChangeDirectory, name);
        EXPECT_TRUE(terminal.Finished()) << name;
        EXPECT_EQ(Panel().Kind(), DriveKind::Temp) << name;
    }
    // A path of its own still says so, and a real one is still entered.
    terminal.WaitFor("Directory C:\\nosuch").Press("Esc");
    SendCommand(&Panel(), Cmd::ChangeDirectory, std::string("C:\\nosuch"));
    EXPECT_TRUE(terminal.Finished());
    SendCommand(&Panel(), Cmd::ChangeDirectory, std::string("C:\\dir\\sub"));
    EXPECT_EQ(Panel().dirText, "C:\\dir\\sub");
}

// "TEMP:" or an archive's title has no root: "cd \" there did nothing, or entered whatever directory of the current
// one was named like the title's first three characters.
TEST_F(PanelOperationsTest, ARootNamedAwayFromADiskIsThatOfTheDiskTheListWasEnteredFrom) {
    for (const std::string path : {"\\dir", "\\"}) {
        SendCommand(&Panel(), Cmd::ChangeDrive, std::string("TEMP:"));
        ASSERT_EQ(Panel().Kind(), DriveKind::Temp);
        SendCommand(&Panel(), Cmd::ChangeDirectory, path);
        EXPECT_TRUE(terminal.Finished()) << path;
        EXPECT_EQ(Panel().dirText, "C:" + path);
    }
    // The other computer's disk is entered from none: "LINK:C:\" gave the root "LIN".
    InstallDrive(Panel(), std::make_unique<RemoteDrive>(&Panel()));
    SendCommand(&Panel(), Cmd::ChangeDirectory, std::string("\\dir\\sub"));
    EXPECT_TRUE(terminal.Finished());
    EXPECT_EQ(Panel().dirText, "C:\\dir\\sub");
}

// The panel fell back to the parent, but the program stayed in the erased directory, and so did the prompt.
TEST_F(PanelOperationsTest, TheActivePanelLeavingAnErasedDirectoryTakesTheCurrentDirectoryAlong) {
    SendCommand(&Panel(), Cmd::ChangeDirectory, std::string("sub"));
    ASSERT_EQ(core::GetDirEx(), "C:\\dir\\sub");
    ASSERT_TRUE(std::filesystem::remove(drive.HostPath("dir/sub")));
    Panel().Reread();
    EXPECT_EQ(Panel().dirText, "C:\\dir");
    EXPECT_EQ(core::GetDirEx(), "C:\\dir");
}

// An extension too long for its column was cut without a mark, so that it read as another one.
TEST_F(PanelOperationsTest, TheFilterDialogMarksAnExtensionCutToItsColumn) {
    drive.Write("dir/x.verylongextension", "x");
    drive.Write("dir/y.twelvecharsx", "y");
    terminal.WaitFor("Mark extensions")
        .Then([&] {
            EXPECT_TRUE(terminal.Shows("*.VERYLONGE}")) << terminal.Text();
            EXPECT_TRUE(terminal.Shows("*.TWELVECHA}")) << terminal.Text();
            EXPECT_TRUE(terminal.Shows("*.C ")) << terminal.Text();
        })
        .Press("Esc");
    SendCommand(&Panel(), Cmd::FilterFiles);
    EXPECT_TRUE(terminal.Finished());
}

// A panel whose directory a damaged image holds, as a saved desktop brings it back, fell to the nearest one without
// a word.
TEST_F(PanelOperationsTest, APanelBackInADamagedDirectorySaysWhatIsWrongOnce) {
    tui::LoadKeyNames();
    MountImageWithADamagedDirectory(drive.HostPath());
    SendCommand(&Panel(), Cmd::ChangeDirectory, std::string("E:\\"));
    Panel().Drive().directory = "E:\\SUB";
    terminal.WaitFor("Drive E: is a damaged disk image:")
        .Then([&] { EXPECT_TRUE(terminal.Shows("A directory leads back to itself or above.")) << terminal.Text(); })
        .Press("Esc");
    Panel().Reread();
    EXPECT_TRUE(terminal.Finished());
    EXPECT_EQ(Panel().dirText, "E:\\");
    SendCommand(&Panel(), Cmd::ChangeDirectory, std::string("C:\\dir"));
    host::TheDrives().Mount('E', nullptr);
}

// The label follows the mouse from its first move, and the file is copied where the button is let go, unless Esc
// undid the drag.
TEST_F(PanelOperationsTest, AFileDraggedOntoTheOtherPanelIsCopiedThereUnlessEscUndidIt) {
    CopyLog copies;
    Wired<CopyTool>() = &copies;
    auto& options = app::GetPanelSettings().fileManager;
    const auto before = options;
    options.Set(app::FileManagerOption::DragFiles);
    TFilePanel& source = window->Panel(Side::Right);
    const test::TempDrive other('D');
    ASSERT_TRUE(GoToDirectory(window->Panel(Side::Left), "D:\\"));
    Play();
    const int index = source.files.IndexOfName("b.c");
    const core::TPoint from = source.MakeGlobal({1, source.HeaderRows() + index});
    const core::TPoint to = window->Panel(Side::Left).MakeGlobal({3, 3});
    terminal.Mouse(from.x, from.y, host::MouseButton::Left)
        .Mouse(from.x - 1, from.y + 1, host::MouseButton::Left)
        .Mouse(to.x, to.y, host::MouseButton::Left)
        .Mouse(to.x, to.y, {});
    const core::TPoint sub = source.MakeGlobal({1, source.HeaderRows() + source.files.IndexOfName("sub")});
    const core::TPoint file = source.MakeGlobal({1, source.HeaderRows() + source.files.IndexOfName("File")});
    terminal.Mouse(file.x, file.y, host::MouseButton::Left)
        .Mouse(sub.x, sub.y, host::MouseButton::Left)
        .Mouse(to.x, to.y, host::MouseButton::Left)
        .Press("Esc")
        .Mouse(to.x, to.y, {});
    Play();
    options = before;
    Wired<CopyTool>() = nullptr;
    EXPECT_EQ(copies.counts, std::vector<int>{1});
    EXPECT_EQ(copies.targets, std::vector<std::string>{"D:\\"});
}

TEST_F(PanelOperationsTest, DraggingTheTotalsTakesEveryEntryButTheParent) {
    CopyLog copies;
    Wired<CopyTool>() = &copies;
    TFilePanel& source = window->Panel(Side::Right);
    drive.Write("top.txt", "t");
    const test::TempDrive other('D');
    ASSERT_TRUE(GoToDirectory(window->Panel(Side::Left), "D:\\"));
    ASSERT_TRUE(GoToDirectory(source, "C:\\"));  // a root, which has no parent entry
    source.panelOptions.Set(app::PanelOption::TotalsRow);
    source.Relayout();
    Play();
    ASSERT_EQ(NamesOf(source.files), (Names{"dir", "top.txt"}));
    const core::TPoint totals = source.infoLine->MakeGlobal({5, 2});
    const core::TPoint target = window->Panel(Side::Left).MakeGlobal({3, 3});
    terminal.Mouse(totals.x, totals.y, host::MouseButton::Left)
        .Mouse(target.x, target.y, host::MouseButton::Left)
        .Mouse(target.x, target.y, {});
    Play();
    EXPECT_EQ(copies.counts, std::vector<int>{2});
    EXPECT_EQ(copies.targets, std::vector<std::string>{"D:\\"});
    Wired<CopyTool>() = nullptr;
}

TEST_F(PanelOperationsTest, AFileDroppedOnTheDriveLetterBarIsCopiedToThatDrive) {
    CopyLog copies;
    Wired<CopyTool>() = &copies;
    auto& options = app::GetPanelSettings().fileManager;
    const auto before = options;
    options.Set(app::FileManagerOption::DragFiles);
    app::GetPanelSettings().features.Set(app::PanelFeature::DriveLetterBar);
    window->Destroy();
    window = Open<TPanelWindow>(desktop.GetExtent());
    Play();
    TFilePanel& source = window->Panel(Side::Right);
    const TDriveLetterBar& bar = *source.driveBar;
    const core::TPoint star = bar.MakeGlobal({static_cast<int>(bar.Shown().find('*')), 0});
    const core::TPoint from = source.MakeGlobal({1, source.HeaderRows() + source.files.IndexOfName("b.c")});
    terminal.Mouse(from.x, from.y, host::MouseButton::Left)
        .Mouse(from.x, from.y + 1, host::MouseButton::Left)
        .Mouse(star.x, star.y, host::MouseButton::Left)
        .Mouse(star.x, star.y, {});
    Play();
    options = before;
    app::GetPanelSettings().features.Clear(app::PanelFeature::DriveLetterBar);
    Wired<CopyTool>() = nullptr;
    EXPECT_EQ(copies.targets, std::vector<std::string>{"TEMP:"});
}

TEST_F(PanelOperationsTest, TheDriveLetterBarAndCtrlArrowsChangeTheDrive) {
    app::GetPanelSettings().features.Set(app::PanelFeature::DriveLetterBar);
    window->Destroy();
    window = Open<TPanelWindow>(desktop.GetExtent());
    Play();
    const TDriveLetterBar& bar = *Panel().driveBar;
    const auto cellOf = [&bar](char ch) { return bar.MakeGlobal({static_cast<int>(bar.Shown().find(ch)), 0}); };

    const core::TPoint star = cellOf('*');
    terminal.Click(star.x, star.y);
    Play();
    EXPECT_EQ(Panel().Kind(), DriveKind::Temp);

    const core::TPoint c = cellOf('C');
    terminal.DoubleClick(c.x, c.y);
    Play();
    EXPECT_EQ(Panel().Kind(), DriveKind::Disk);
    EXPECT_EQ(Panel().dirText, "C:\\");

    // The letters wrap around, and "*" stands for TEMP:.
    const char first = bar.Shown()[2];
    ASSERT_EQ(first, 'C') << bar.Shown();
    Press("Ctrl+Left");
    EXPECT_EQ(Panel().Kind(), DriveKind::Temp);
    Press("Ctrl+Right");
    EXPECT_EQ(Panel().dirText.front(), 'C');
    app::GetPanelSettings().features.Clear(app::PanelFeature::DriveLetterBar);
}

}  // namespace
}  // namespace panels
