/*
 * Exercises file functions that take DOS paths on a temporary host directory mounted as C:. Each
 * test lays out files, links and modes through the drive object, calls the functions with
 * backslash paths, then looks at the host side again. The tests cover searches, limits on names,
 * identity through links, and saves that fail midway. The fixture resets the global directories
 * after each test, and a test that changes other global state puts it back itself.
 */
#include "core/files/files.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "core/files/directories.h"
#include "core/files/drive_settings.h"
#include "core/files/file_utils.h"
#include "core/files/search.h"
#include "core/files/unique_file.h"
#include "host/text/names.h"
#include "tests/support/host/faulty_drive.h"
#include "tests/support/host/temp_drive.h"

namespace core {
namespace {

using Names = std::vector<std::string>;

class Files : public testing::Test {
protected:
    ~Files() override { Directories() = {}; }

    // Collects the long names of all matches. They are sorted by byte, because the order of a
    // listing is not fixed, so capitals come before [ and small letters last. An error ends the
    // loop just as a lack of matches does.
    static Names Find(std::string_view mask, FileAttrs admitted) {
        Names names;
        LongSearchRec search;
        for (auto found = FindFirstEx(mask, admitted, search); found; found = FindNextEx(search)) {
            names.push_back(search.longName);
        }
        std::sort(names.begin(), names.end());
        return names;
    }

    test::TempDrive drive;
};

TEST_F(Files, AMaskIgnoresCaseButANameDoesNot) {
    for (const char* name : {"d/a.txt", "d/B.TXT", "d/[x].c", "d/Makefile", "d/.rc", "d/sub/f"}) drive.Write(name);
    EXPECT_EQ(Find("d\\*.txt", kAnyFile), (Names{"B.TXT", "a.txt"}));
    // Makefile matches although it has no dot. With no attributes admitted, the dot file and the
    // directory drop out.
    EXPECT_EQ(Find("d\\*.*", {}), (Names{"B.TXT", "Makefile", "[x].c", "a.txt"}));
    // An empty extension selects names without one, and .rc counts as such because its only dot
    // comes first.
    EXPECT_EQ(Find("d\\*.", kAnyEntry), (Names{"..", ".rc", "Makefile", "sub"}));
    EXPECT_EQ(Find("d\\[x]*", kAnyFile), Names{"[x].c"});
    EXPECT_EQ(Find("d\\M*e.*", kAnyFile), Names{"Makefile"});
    EXPECT_EQ(Find("d\\a.txt", kAnyFile), Names{"a.txt"});
    // Without wildcards the name must match exactly, so A.txt does not find a.txt.
    EXPECT_EQ(Find("d\\A.txt", kAnyFile), Names{});
}

TEST_F(Files, APathTooLongIsRefusedAndNeverCut) {
    // This makes 255 characters with the drive and backslash, the longest path accepted. One more
    // is refused.
    const std::string fits = "C:\\" + std::string(252, 'x');
    const std::string over = fits + 'y';
    EXPECT_EQ(FExpandEx(over), over);
    EXPECT_EQ(SaveFile(over, "new").Error(), DosError::NameTooLong);
    EXPECT_EQ(OpenFile(over + "\\f", OpenMode::Create).Error(), DosError::NameTooLong);
    // A path cut to the limit would have left a file behind.
    EXPECT_TRUE(drive.Names().empty());
    EXPECT_TRUE(SaveFile(fits, "new"));
}

TEST_F(Files, ExistenceTestsTellFilesFromDirectories) {
    drive.Write(".config/file");
    EXPECT_FALSE(FileExists(".config"));
    EXPECT_TRUE(DirExists(".config\\") && IsDirectory(".config") && DirUsable(".config\\") && DirExists("C:\\"));
    // DirExists asks about the directory part of a path, so it holds for a file too, while
    // IsDirectory and DirUsable ask about the entry itself.
    EXPECT_TRUE(FileExists(".config\\file") && DirExists(".config\\file"));
    EXPECT_FALSE(IsDirectory(".config\\file") || DirUsable(".config\\file"));
    // The search climbs from the missing end to the first directory that exists, which lets the
    // volume of a path be asked for before the path is made.
    EXPECT_EQ(NearestExistingDir("C:\\.config\\gone\\too"), "C:\\.config\\");
    EXPECT_GT(GetVolumeInfo("C:\\.config\\gone\\too")->totalBytes, 0);
}

// A drive that only says that it is a diskette image.
class DisketteImage final : public host::Volume {
public:
    host::Result<FilePtr> Open(std::string_view, OpenMode) override { return DosError::FileNotFound; }
    host::Result<FileInfo> Info(std::string_view, Links) override { return DosError::FileNotFound; }
    host::Result<host::Listing> List(std::string_view, host::ListDetail) override { return DosError::PathNotFound; }
    host::Status Erase(std::string_view, host::EraseMode) override { return DosError::FileNotFound; }
    host::Status Rename(std::string_view, Volume&, std::string_view, host::RenameMode) override {
        return DosError::FileNotFound;
    }
    host::Status MakeDirectory(std::string_view) override { return DosError::AccessDenied; }
    host::Status RemoveDirectory(std::string_view) override { return DosError::AccessDenied; }
    host::Status SetAttributes(std::string_view, FileAttrs) override { return DosError::AccessDenied; }
    host::Status SetModified(std::string_view, host::FileTime) override { return DosError::AccessDenied; }
    host::Status SetMetadata(std::string_view, const FileInfo&) override { return DosError::AccessDenied; }
    // The other overrides return errors, so the kind of volume is all that a caller can learn from
    // this drive.
    host::Result<host::VolumeInfo> Describe(std::string_view) override {
        return host::VolumeInfo{.kind = host::VolumeKind::DisketteImage};
    }
    host::Result<std::vector<host::FileId>> Ancestry(std::string_view) override { return DosError::PathNotFound; }
};

TEST_F(Files, OnlyAnImageDriveCanBeLimitedToShortNames) {
    host::TheDrives().Mount('A', std::make_shared<DisketteImage>());
    DriveSettings& settings = GetDriveSettings();
    // The fixture does not reset these settings, so the copy is needed to restore them here.
    const DriveSettings before = settings;
    EXPECT_FALSE(ShortNamesOnly("A:\\") || ShortNamesOnly("C:\\"));

    settings.options['A' - 'A'].Set(DriveOption::NoLongNames);
    settings.options['C' - 'A'].Set(DriveOption::NoLongNames);
    EXPECT_TRUE(ShortNamesOnly("a:\\x"));
    // The option is set for C: as well, but a host directory keeps its long names whatever the
    // settings say.
    EXPECT_FALSE(ShortNamesOnly("C:\\") || ShortNamesOnly("x"));

    settings = before;
    // The general switch acts on image drives even where the drive's own option is clear.
    settings.useLfn = false;
    EXPECT_TRUE(ShortNamesOnly("A:\\"));
    EXPECT_FALSE(ShortNamesOnly("C:\\"));
    settings = before;
    host::TheDrives().Mount('A', nullptr);
}

TEST_F(Files, IdentitySeesThroughLinksAndDriveLetters) {
    // D: is rooted within the directory of C:, so one file can be reached through both letters.
    test::TempDrive other('D', drive.HostPath());
    other.Write("tree/child/f");
    drive.MakeLink("shortcut", other.HostPath("tree/child"));
    other.MakeHardLink("twin", "tree/child/f");

    EXPECT_TRUE(IsSameFile("C:\\shortcut\\f", "D:\\twin"));
    // With Links::Keep the link itself is compared, not the directory it leads to.
    EXPECT_FALSE(IsSameFile("C:\\shortcut", "D:\\tree\\child", Links::Keep));
    // A file that does not exist has no identity, so it is not even the same as itself.
    EXPECT_FALSE(IsSameFile("missing", "missing"));
    // The missing end of the path is judged by its nearest existing parent, here reached through
    // the link.
    EXPECT_TRUE(IsInside("C:\\shortcut\\not\\yet", "D:\\tree"));
    EXPECT_TRUE(IsInside("D:\\tree", "C:\\"));
    // A common beginning of the text is not enough: tree2 is a different name from tree.
    EXPECT_FALSE(IsInside("D:\\tree2", "D:\\tree"));
}

TEST_F(Files, ALinkIsCopiedAsALink) {
    drive.Write("secret", "text");
    drive.SetMode("secret", 0600);
    drive.MakeLink("link", "secret");
    ASSERT_TRUE(CopyLink("link", "copy"));
    EXPECT_TRUE(drive.IsLink("copy"));
    EXPECT_EQ(drive.Read("copy"), "text");
    // Attributes given to the copy must not pass through the link and change the file it points
    // to.
    EXPECT_EQ(drive.Mode("secret"), 0600u);
}

TEST_F(Files, AnotherCaseMatchesOnlyWhenItIsTheOnlyOne) {
    for (const char* name : {"Docs/QV.MNU", "Docs/aa", "Docs/AA"}) drive.Write(name);
    EXPECT_EQ(MatchCase("docs\\qv.mnu"), "C:\\Docs\\QV.MNU");
    // Both aa and AA would fit, so the last part stays as typed, while Docs is still corrected.
    EXPECT_EQ(MatchCase("docs\\Aa"), "C:\\Docs\\Aa");
    EXPECT_EQ(MatchCase("DOCS\\"), "C:\\Docs\\");
}

TEST_F(Files, OnlyExecutableProgramsAndScriptsRun) {
    drive.Write("script", "#!/bin/sh");
    drive.Write("photo", "JFIF");
    drive.SetMode("photo", 0755);
    // A script needs the execute permission, and a file with that permission must also look like a
    // program, so each of these lacks one half.
    EXPECT_FALSE(IsRunnable("script") || IsRunnable("photo"));
    drive.SetMode("script", 0755);
    EXPECT_TRUE(IsRunnable("script"));
}

TEST_F(Files, TheCurrentDirectoryIsStrippedOnlyAtASeparator) {
    drive.MakeDirectory("AB");
    ASSERT_TRUE(ChDirPath("C:\\AB\\"));
    EXPECT_EQ(RelativeLongPath("C:\\AB\\sub\\"), "sub");
    // The text begins with C:\AB, but no separator follows it. The path below differs in case and
    // is also left whole.
    EXPECT_EQ(RelativeLongPath("C:\\ABC\\F"), "C:\\ABC\\F");
    EXPECT_EQ(RelativeShortPath("C:\\ab\\F"), "C:\\ab\\F");
}

TEST_F(Files, AUniqueFileSkipsTakenNamesAndFailsWhenAllAre) {
    Directories().swap = "C:\\swap\\";
    // The link leads nowhere, yet its name is taken. Opening through it would create the victim,
    // so the number moves on from FF to 100.
    drive.MakeLink("swap/000000FF.TMP", "victim");
    EXPECT_EQ(*UniqueName(0xFF, "TMP"), "C:\\swap\\00000100.TMP");
    EXPECT_EQ(drive.Mode("swap/00000100.TMP"), 0600u);
    EXPECT_NE(NewUniqueNumber(), NewUniqueNumber());

    test::FaultyDrive faults;
    // If every name is reported as taken, the search has to give up instead of running for ever.
    faults.FailAll(test::FileOp::Open, DosError::FileExists);
    EXPECT_FALSE(UniqueName(0, "TMP"));
}

TEST_F(Files, OnlyFilesInTheTemporaryDirectoryAreErasedAsSuch) {
    Directories().temp = "C:\\temp\\";
    for (const char* name : {"temp/f", "TEMP/f"}) drive.Write(name);
    // The file is erased although it is read-only, but TEMP differs in case and is another
    // directory.
    drive.SetMode("temp/f", 0444);
    EraseIfInTempDir("C:\\temp\\f");
    EraseIfInTempDir("C:\\TEMP\\f");
    EXPECT_FALSE(drive.Exists("temp/f"));
    EXPECT_TRUE(drive.Exists("TEMP/f"));
}

TEST_F(Files, ASaveThatFailsAtAnyStepSaysSoAndKeepsTheOldContents) {
    drive.Write("f", "old");
    test::FaultyDrive faults;
    std::size_t step = 0;
    // Each round makes one later call fail, until a save gets through. After a failure the old
    // contents must be intact and no half-written file may lie beside them.
    for (faults.FailCall(step); !SaveFile("f", "new"); faults.FailCall(++step)) {
        EXPECT_EQ(drive.Read("f"), "old");
        EXPECT_EQ(drive.Names(), Names{"f"});
    }
    // No failure was triggered in the last round, so the save did not succeed by ignoring one.
    // Calls 0, 1 and 2 failed in turn, which makes three steps in a save.
    EXPECT_FALSE(faults.HasFailed());
    EXPECT_EQ(step, 3u);
    EXPECT_EQ(drive.Read("f"), "new");
}

}  // namespace
}  // namespace core
