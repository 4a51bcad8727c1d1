/*
 * Works tape catalogues through a panel window as a user would, over files on a temporary drive.
 * The fixture lays out a TDR catalogue, an AVT one of a tape and an AVT one of no tape, and opens
 * a window on their directory. What a copy or an edit does depends on that kind: it writes a job
 * file beside the catalogue, changes the catalogue itself, or gives a message. Keys and awaited
 * messages are queued before the call that needs them, and results are then read from the panel,
 * the disk or the catalogue opened afresh.
 */
#include "archives/tape/tape_drive.h"

#include <sys/stat.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/history/histories.h"
#include "core/files/file_utils.h"
#include "core/files/files.h"
#include "core/files/paths.h"
#include "core/objects/registry.h"
#include "core/streams/memory_stream.h"
#include "panels/panel/file_panel.h"
#include "panels/panel/navigation.h"
#include "panels/tools/copy_tool.h"
#include "panels/tools/tape_tool.h"
#include "panels/window/panel_window.h"
#include "tests/support/archives/tape_catalogs.h"
#include "tests/support/panels/panels_test.h"

namespace archives {
namespace {

using panels::TFilePanel;
using Names = std::vector<std::string>;

class CatalogOpener : public panels::TapeTool {
public:
    std::unique_ptr<panels::TDrive> OpenCatalog(std::string_view path, int mode) override {
        return OpenTapeCatalog(path, mode);
    }
};

// Built from a range and not from a C string, so the zero bytes of a catalogue are kept.
std::string AsText(const test::Bytes& bytes) { return {bytes.data.begin(), bytes.data.end()}; }

test::Bytes MakeTdr() {
    return test::MakeTdr({{0, "           ", {{"README  TXT", 0x20, 1200, "The read-me"}}},
                          {1, "GAMES      ", {{"DOOM    WAD", 0x20, 4000, ""}}},
                          {2, "OLD        ", {{"TETRIS  COM", 0x20, 9000, ""}}},
                          {1, "DOCS       ", {}}});
}

// A catalogue of mode 0 (no tape) or of a tape, whose root holds "a.txt" and the directory "GAMES" with "quake.pak".
test::Bytes MakeAvt(std::uint16_t recMode) {
    test::AvtMaker m(recMode);
    const std::uint32_t inner = m.Record("quake.pak", false, 700, 0, 0, "Quake");
    const std::uint32_t a = m.Record("a.txt", false, 100, 0, 0, "first");
    m.Root(m.Record("GAMES", true, inner, a));
    if (recMode != 0) {
        // Rounds the end of the records up to a multiple of 512: a size of 700 would give 1024,
        // and 1024 would stay.
        const std::uint32_t trail = (m.b.Size() + 511) / 512 * 512;
        m.b.Grow(trail + 16);
        m.b.Put16(trail, 100);
        m.b.Put32(40 + 32, trail);
        m.b.Put32(40 + 36, 4656);
    }
    return m.b;
}

// "name" for a file, "name\" for a directory, each with its contents after it.
void Flatten(const std::vector<TTapeNode>& nodes, const std::string& prefix, Names& out) {
    for (const TTapeNode& node : nodes) {
        out.push_back(prefix + node.entry.name + (node.entry.isDirectory ? "\\" : ""));
        Flatten(node.children, prefix + node.entry.name + "\\", out);
    }
}

class TapeDriveTest : public test::PanelsTest {
protected:
    TapeDriveTest() {
        core::RegisterType<TTapeDrive>(TTapeDrive::kObjType);
        panels::Wired<panels::TapeTool>() = &opener_;
        drive.Write("ARVID/TAPE7.TDR", AsText(MakeTdr()));
        drive.Write("ARVID/NOTAPE.AVT", AsText(MakeAvt(0)));
        drive.Write("ARVID/TAPE9.AVT", AsText(MakeAvt(8)));
        drive.Write("SRC/one.txt", "1");
        drive.Write("SRC/sub/two.txt", "22");
        drive.MakeDirectory("RESTORE");
        // The tests enter catalogues by bare names, so the window has to come up in ARVID: the
        // directory is changed before it opens.
        static_cast<void>(core::ChDirEx("C:\\ARVID"));
        panels::ActivePanelDir().clear();
        panels::RegisterPanelViews();
        window = Open<panels::TPanelWindow>(desktop.GetExtent());
        Play();
    }
    ~TapeDriveTest() override {
        // Catches a message that a test awaited without checking for it itself. The wire is cut
        // next, because it points to a member that goes with the fixture.
        EXPECT_TRUE(terminal.Finished()) << "a message that was awaited never came";
        panels::Wired<panels::TapeTool>() = nullptr;
    }

    TFilePanel& Panel() { return window->Panel(window->ActiveSide()); }
    TFilePanel& OtherPanel() { return window->Panel(window->PassiveSide()); }
    void PutCursorOn(TFilePanel& panel, std::string_view name) { panel.SetCurrent(panel.files.IndexOfName(name)); }
    void Enter(std::string_view name) {
        PutCursorOn(Panel(), name);
        panels::EnterCurrent(Panel());
    }
    // A reference cast throws std::bad_cast when the active panel is not on a tape catalogue.
    TTapeDrive& Tape() { return dynamic_cast<TTapeDrive&>(Panel().Drive()); }
    Names TreeOf(std::string_view catalog) {
        // Opens the catalogue anew, so the names come from what was written to the disk and not
        // from the panel's own drive. One that fails to open gives no names, like an empty one.
        std::unique_ptr<TTapeDrive> reopened = TTapeDrive::Open(catalog, 1);
        Names names;
        if (reopened) Flatten(reopened->Catalog().ReadTree(), "", names);
        return names;
    }
    // Copies the records of the panel with the copy dialog's target given.
    void CopyOut(std::initializer_list<std::string_view> names, std::string_view target, bool move = false) {
        panels::TFileRecList files;
        for (std::string_view name : names) files.Append(Panel().files.At(Panel().files.IndexOfName(name)));
        panels::GetCopyPreset() = {std::string(target), true};
        Tape().CopyFiles(files, &Panel(), move);
        Play();
    }

    panels::TPanelWindow* window = nullptr;

private:
    CatalogOpener opener_;
};

TEST_F(TapeDriveTest, ACatalogueIsEnteredBrowsedAndLeftWithTheCursorOnItsFile) {
    Enter("TAPE7.TDR");
    ASSERT_EQ(Panel().Kind(), panels::DriveKind::Tape);
    EXPECT_EQ(Panel().dirText, "TDR:TAPE7\\");
    EXPECT_EQ(test::PanelsTest::NamesOf(Panel().files), (Names{"..", "DOCS", "GAMES", "README.TXT"}));
    EXPECT_EQ(Panel().files.At(3)->DescriptionText(), "The read-me");

    Enter("GAMES");
    Enter("OLD");
    EXPECT_EQ(Panel().dirText, "TDR:TAPE7\\GAMES\\OLD");
    // The panel's path puts the mark before the catalogue's name, without its extension; the
    // history keeps the file name and then the inner path, a form that TTapeDrive::Open takes.
    EXPECT_EQ(Tape().GetDirectory(), OnC("ARVID\\TDR:TAPE7\\GAMES\\OLD"));
    EXPECT_EQ(app::GetHistories().dirs.front().text, OnC("ARVID\\TAPE7.TDR:GAMES\\OLD\\"));

    // Going up puts the cursor on what was left: OLD in GAMES, and after two more steps, through
    // the catalogue's root to the disk, the catalogue file.
    panels::GoUp(Panel());
    EXPECT_EQ(Panel().dirText, "TDR:TAPE7\\GAMES");
    EXPECT_EQ(Panel().CurrentRec()->longName, "OLD");
    panels::GoUp(Panel());
    panels::GoUp(Panel());
    EXPECT_TRUE(Panel().OnDisk());
    EXPECT_EQ(Panel().CurrentRec()->longName, "TAPE7.TDR");
}

TEST_F(TapeDriveTest, AnInnerPathOpensInItsDeepestDirectoryThatExists) {
    // In the AVT catalogue the directory keeps the letters it was asked with, games, though the
    // record is named GAMES. No inner path means the root, whose name is empty.
    for (const auto& [path, directory] :
         {std::pair{"C:\\ARVID\\TAPE7.TDR:GAMES\\MISSING\\X", "GAMES"},
          std::pair{"C:\\ARVID\\NOTAPE.AVT:games\\", "games"}, std::pair{"C:\\ARVID\\TAPE7.TDR", ""}}) {
        const std::unique_ptr<TTapeDrive> tape = TTapeDrive::Open(path, 1);
        ASSERT_TRUE(tape) << path;
        EXPECT_EQ(tape->directory, directory) << path;
    }
    EXPECT_FALSE(OpenTapeCatalog("C:\\SRC\\one.txt", 1)) << "not a catalogue by its extension";
}

TEST_F(TapeDriveTest, CopyingOutWritesARestoreJobOrSaysWhyNot) {
    struct Case {
        std::string_view catalog;
        std::string_view target;
        bool move;
        std::string message;  // none when a job is written
    };
    // The order matters for the last two: the same request first makes the job file and then adds
    // to it. The four before them are refused and must leave nothing in it.
    const Case kCases[] = {
        {"TAPE7.TDR", "C:\\ARVID\\AVT:OTHER\\X\\", false, "only to a directory of a disk"},
        {"TAPE7.TDR", "C:\\RESTORE\\", true, "cannot be moved"},
        {"NOTAPE.AVT", "C:\\RESTORE\\", false, "belongs to no tape"},
        {"TAPE7.TDR", "C:\\ARVID\\TDR:TAPE7\\DOCS\\", false, "A TDR catalogue cannot be changed"},
        {"TAPE7.TDR", "C:\\RESTORE\\", false, "written to the new file"},
        {"TAPE7.TDR", "C:\\RESTORE\\", false, "added to the file"},
    };
    for (const Case& c : kCases) {
        Enter(c.catalog);
        Enter("GAMES");
        ExpectMessage(c.message);
        CopyOut({"OLD", c.catalog == "TAPE7.TDR" ? "DOOM.WAD" : "quake.pak"}, c.target, c.move);
        panels::GoRoot(Panel());
    }
    // Two batches follow one IDENT, with a blank line between them. A directory becomes COPYDIR
    // with /I and a file COPY without it; TP: stands before the path inside the catalogue.
    EXPECT_EQ(drive.Read("ARVID/TAPE7.RD"),
              "IDENT\r\n\r\n"
              "COPYDIR TP:\\GAMES\\OLD C:\\RESTORE\\OLD /I/O/R/C/H\r\n"
              "COPY TP:\\GAMES\\DOOM.WAD C:\\RESTORE\\DOOM.WAD /O/R/C/H\r\n\r\n"
              "COPYDIR TP:\\GAMES\\OLD C:\\RESTORE\\OLD /I/O/R/C/H\r\n"
              "COPY TP:\\GAMES\\DOOM.WAD C:\\RESTORE\\DOOM.WAD /O/R/C/H\r\n");
    EXPECT_TRUE(core::IsDirectory("C:\\RESTORE\\OLD")) << "a restored directory is made first";
}

TEST_F(TapeDriveTest, AJobFileThatCannotBeWrittenIsReportedAsSuch) {
    // A directory under the job file's name keeps the file from being opened for writing, whatever
    // the user's rights.
    drive.MakeDirectory("ARVID/TAPE7.RD");
    Enter("TAPE7.TDR");
    ExpectMessage("Cannot write to the file");
    CopyOut({"README.TXT"}, "C:\\RESTORE\\");
}

TEST_F(TapeDriveTest, CopyingInWritesABackupJobOrAddsToACatalogueWithoutTape) {
    window->Select();
    Enter("TAPE9.AVT");
    TFilePanel& disk = OtherPanel();
    static_cast<void>(disk.Drive().ChangeDir("C:\\SRC"));
    disk.ReadDirectory();
    panels::TFileRecList files;
    for (std::string_view name : {"sub", "one.txt"}) files.Append(disk.files.At(disk.files.IndexOfName(name)));

    ExpectMessage("written to the new file");
    // True means that the target was taken as a tape catalogue shown in a panel, not that anything
    // was copied: the refused copies below return true as well.
    EXPECT_TRUE(CopyToTapeCatalog("C:\\ARVID\\AVT:TAPE9\\GAMES", files, false, &disk));
    Play();
    // A backup job has the extension WR where a restore has RD, and the disk path now comes first.
    EXPECT_EQ(drive.Read("ARVID/TAPE9.WR"),
              "IDENT\r\n\r\n"
              "COPYDIR C:\\SRC\\sub TP:\\GAMES\\sub /I/O/R/C/H\r\n"
              "COPY C:\\SRC\\one.txt TP:\\GAMES\\one.txt /O/R/C/H\r\n");
    EXPECT_EQ(Tape().directory, "") << "the drive comes back to its own directory";
    EXPECT_EQ(test::PanelsTest::NamesOf(Panel().files), (Names{"..", "GAMES", "a.txt"})) << "and its panel shows it";

    panels::GoUp(Panel());
    Enter("NOTAPE.AVT");
    // With no tape there is no job to write: the catalogue itself takes the files, and sub is
    // added with what it holds on the disk.
    EXPECT_TRUE(CopyToTapeCatalog("C:\\ARVID\\AVT:NOTAPE", files, false, &disk));
    Play();
    EXPECT_EQ(TreeOf("C:\\ARVID\\NOTAPE.AVT"),
              (Names{"a.txt", "GAMES\\", "GAMES\\quake.pak", "one.txt", "sub\\", "sub\\two.txt"}));

    ExpectMessage("cannot be moved");
    EXPECT_TRUE(CopyToTapeCatalog("C:\\ARVID\\AVT:NOTAPE", files, true, &disk));
    Play();
    EXPECT_FALSE(CopyToTapeCatalog("C:\\ARVID\\AVT:ELSEWHERE\\", files, false, &disk)) << "no panel shows it";

    drive.Write("ARVID/tape5.avt", AsText(MakeAvt(8)));
    panels::GoUp(Panel());
    Panel().Reread();
    Enter("tape5.avt");
    ExpectMessage("written to the new file");
    EXPECT_TRUE(CopyToTapeCatalog("C:\\ARVID\\AVT:tape5", files, false, &disk)) << "a lower-case extension";
    Play();
    EXPECT_TRUE(core::FileExists("C:\\ARVID\\tape5.WR"));

    test::Bytes noTape = MakeTdr();
    // Clearing the word at 24 makes this a catalogue of no tape. The copy then brings two
    // messages: there is no tape to write a job for, and a TDR catalogue cannot take the files
    // itself.
    noTape.Put16(24, 0);
    drive.Write("ARVID/NOTAPE.TDR", AsText(noTape));
    panels::GoUp(Panel());
    Panel().Reread();
    Enter("NOTAPE.TDR");
    ExpectMessage("belongs to no tape");
    ExpectMessage("A TDR catalogue cannot be changed");
    EXPECT_TRUE(CopyToTapeCatalog("C:\\ARVID\\TDR:NOTAPE\\", files, false, &disk));
    Play();
    EXPECT_EQ(drive.Read("ARVID/NOTAPE.TDR"), AsText(noTape));
    EXPECT_FALSE(CopyToTapeCatalog("C:\\ARVID\\AVT:NOTAPE\\TDR:X", files, false, &disk)) << "both marks";
}

TEST_F(TapeDriveTest, EditsOfACatalogueWithoutTapeLeaveExactlyTheExpectedTree) {
    Enter("NOTAPE.AVT");
    ASSERT_EQ(Panel().Kind(), panels::DriveKind::Tape);
    // One answer makes both levels, and MakeDirectory returns the upper one, NEW, in the form of
    // the panel's path.
    terminal.Type("NEW\\DEEP");
    terminal.Press("Enter");
    EXPECT_EQ(Tape().MakeDirectory(), "AVT:NOTAPE\\NEW");
    Panel().Reread();

    PutCursorOn(Panel(), "a.txt");
    // Ctrl+Y empties the input line, which would otherwise still hold the old description,
    // "first".
    terminal.Press("Ctrl+Y");
    terminal.Type("changed");
    terminal.Press("Enter");
    Tape().EditDescription(*Panel().CurrentRec());
    Play();
    Panel().Reread();
    EXPECT_EQ(Panel().files.At(Panel().files.IndexOfName("a.txt"))->DescriptionText(), "changed");
    ASSERT_EQ(Panel().Kind(), panels::DriveKind::Tape);

    // Within a catalogue of no tape a move is allowed. It leaves NEW alone in the root, so erasing
    // NEW later has to empty the whole tree; an entry left behind would show there.
    CopyOut({"a.txt", "GAMES"}, "C:\\ARVID\\AVT:NOTAPE\\NEW\\DEEP\\", true);
    Panel().Reread();
    ASSERT_EQ(Panel().Kind(), panels::DriveKind::Tape);
    PutCursorOn(Panel(), "NEW");
    panels::TFileRecList erased;
    erased.Append(Panel().CurrentRec());
    // The keys for both questions are queued together. Refusing the second one keeps the directory
    // and brings the message; the same list is then used again with both questions agreed to.
    terminal.Press("Enter");        // erase the directory
    terminal.Press("Right Enter");  // no, not with what it holds
    ExpectMessage("Cannot erase the directory");
    Tape().EraseFiles(erased);
    Play();
    EXPECT_NE(TreeOf("C:\\ARVID\\NOTAPE.AVT"), Names{});
    terminal.Press("Enter");  // erase the directory
    terminal.Press("Enter");  // though what it holds is not empty
    Tape().EraseFiles(erased);
    Play();
    EXPECT_EQ(TreeOf("C:\\ARVID\\NOTAPE.AVT"), Names{});

    ExpectMessage("A TDR catalogue cannot be changed");
    panels::GoUp(Panel());
    Enter("TAPE7.TDR");
    Tape().EraseFiles(Panel().files);
    Play();
}

TEST_F(TapeDriveTest, AReadOnlyCatalogueIsBrowsedButNotChangedAndKeepsItsMode) {
    const std::string host = drive.HostPath("ARVID/NOTAPE.AVT");
    ASSERT_EQ(chmod(host.c_str(), 0444), 0);
    Enter("NOTAPE.AVT");
    EXPECT_EQ(test::PanelsTest::NamesOf(Panel().files), (Names{"..", "GAMES", "a.txt"}));
    terminal.Type("NEW");
    terminal.Press("Enter");
    ExpectMessage("Cannot write to the file");
    EXPECT_EQ(Tape().MakeDirectory(), "");
    struct stat status {};
    ASSERT_EQ(stat(host.c_str(), &status), 0);
    EXPECT_EQ(status.st_mode & 0777, 0444U);
    EXPECT_EQ(drive.Read("ARVID/NOTAPE.AVT"), AsText(MakeAvt(0)));
}

TEST_F(TapeDriveTest, ACatalogueCutShortOrLoopingGivesAMessage) {
    const test::Bytes whole = MakeAvt(8);
    // The tape record starts at 40 and has fields at least up to 80, so 60 bytes end inside it.
    drive.Write("ARVID/CUT.AVT", AsText(whole).substr(0, 60));
    ExpectMessage("cut short");
    EXPECT_FALSE(OpenTapeCatalog("C:\\ARVID\\CUT.AVT", 1));
    Play();

    test::Bytes beyond = MakeAvt(0);
    // Unlike the one cut short, this catalogue is still entered; the message comes and the panel
    // shows just the way up.
    beyond.Put32(20, beyond.Size() + 400);  // the root tree lies past the end
    drive.Write("ARVID/BEYOND.AVT", AsText(beyond));
    Panel().Reread();
    ExpectMessage("a link leads past its end");
    Enter("BEYOND.AVT");
    EXPECT_TRUE(terminal.Finished());
    EXPECT_EQ(test::PanelsTest::NamesOf(Panel().files), Names{".."});
    panels::GoUp(Panel());

    test::Bytes looping = MakeAvt(0);
    const std::uint32_t root = looping.data[20] | looping.data[21] << 8;
    looping.Put32(root + 4, root);  // the root is its own right subtree
    drive.Write("ARVID/LOOP.AVT", AsText(looping));
    Panel().Reread();
    ExpectMessage("damaged");
    Enter("LOOP.AVT");
    EXPECT_TRUE(terminal.Finished());
    EXPECT_EQ(test::PanelsTest::NamesOf(Panel().files), (Names{"..", "GAMES", "a.txt"}));
    panels::GoUp(Panel());

    test::AvtMaker hostile;
    // One name is that of the parent entry and the other holds a path. Both are dropped, and the
    // catalogue counts as damaged.
    const std::uint32_t up = hostile.Record("..", false, 1);
    hostile.Root(hostile.Record("a\\..\\b", false, 2, up));
    drive.Write("ARVID/HOSTILE.AVT", AsText(hostile.b));
    Panel().Reread();
    ExpectMessage("damaged");
    Enter("HOSTILE.AVT");
    EXPECT_TRUE(terminal.Finished());
    EXPECT_EQ(test::PanelsTest::NamesOf(Panel().files), Names{".."}) << "names that would pass for others";
}

TEST_F(TapeDriveTest, AFoundEntryInACatalogueWhoseNameDiffersOnlyInCaseOpensThatCatalogue) {
    // The drive tells names apart by case, so this is a second file. Its content is TDR in spite
    // of the extension, and IsAvt goes by the content, so it shows which of the two is open.
    drive.Write("ARVID/notape.avt", AsText(MakeTdr()));
    Panel().Reread();
    Enter("NOTAPE.AVT");
    ASSERT_TRUE(Tape().SwitchCatalog("notape.avt"));
    EXPECT_EQ(core::GetFileName(Tape().CatalogName()), "notape.avt");
    EXPECT_FALSE(Tape().IsAvt());
    ASSERT_TRUE(Tape().SwitchCatalog("NOTAPE.AVT"));
    EXPECT_TRUE(Tape().IsAvt());
}

TEST_F(TapeDriveTest, APanelOnACatalogueIsStoredAndLoadedUnlessTheFileHasGone) {
    Enter("TAPE7.TDR");
    Enter("GAMES");
    core::TMemoryStream stream;
    stream.Put(Tape());
    stream.Seek(0);
    // Read as the base type: the type registered in the fixture gives a TTapeDrive, back in the
    // directory it was stored with.
    std::unique_ptr<panels::TDrive> loaded = stream.Get<panels::TDrive>();
    ASSERT_TRUE(loaded);
    EXPECT_EQ(loaded->GetDirText(), "TDR:TAPE7\\GAMES");

    ASSERT_TRUE(core::EraseEx("C:\\ARVID\\TAPE7.TDR"));
    // The same bytes are read once more with the file gone. The drive comes back null, while the
    // stream stays good, so that what follows in it can still be read.
    stream.Seek(0);
    EXPECT_FALSE(stream.Get<panels::TDrive>());
    EXPECT_TRUE(stream.Ok()) << "the panel goes on loading";
}

}  // namespace
}  // namespace archives
