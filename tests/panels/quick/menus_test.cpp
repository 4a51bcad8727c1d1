// The drive menu, the quick directories, making directories and editing a description, as the user works them.

#include "app/settings/panel_settings.h"
#include "core/files/files.h"
#include "panels/descriptions/descriptions.h"
#include "panels/drives/drive_menu.h"
#include "panels/quick/quick_dirs.h"
#include "panels/tree/make_directories.h"
#include "resources/app/commands.h"
#include "tests/support/panels/panels_test.h"

namespace panels {
namespace {

class MenusTest : public test::PanelsTest {
protected:
    static std::string DriveChoice(DriveChoice choice = DriveChoice::Everything) {
        return DriveMenu({40, 12}, 'C', choice);
    }
};

TEST_F(MenusTest, TheDriveMenuAnswersWithTheChoice) {
    terminal.Press("Space");
    EXPECT_EQ(DriveChoice(), "TEMP:");
    terminal.Press("Esc");
    EXPECT_EQ(DriveChoice(), "");
    terminal.Press("Enter");
    EXPECT_EQ(DriveChoice(DriveChoice::LettersOnly), "C:");
    terminal.Press("z");
    EXPECT_EQ(DriveChoice(), "Z:");
}

TEST_F(MenusTest, TheDriveMenuOffersTheQuickDirectoriesAndTheCurrentDirectory) {
    drive.MakeDirectory("work/deep");
    ASSERT_TRUE(core::ChDirEx("C:\\work\\deep"));
    app::GetPanelSettings().quickDirs[1] = "C:\\work";
    app::GetPanelSettings().driveInfoType.Set(app::DriveInfo::QuickDirs);
    ExpectShown("<work\\deep>").Then([&] { EXPECT_FALSE(terminal.Shows("LINK")); }).Press("2");
    EXPECT_EQ(DriveChoice(), "C:\\work");
}

TEST_F(MenusTest, WithoutQuickDirectoriesTheMenuOffersToAddOne) {
    ExpectShown("There are no quick directories yet").Press("Y");
    ExpectShown("Add a quick directory").Type("C:\\notes").Press("Enter");
    ExpectShown("C:\\notes").Press("Esc");
    QuickDirsMenu();
    EXPECT_EQ(QuickDir(0), "C:\\notes");
    EXPECT_GE(sent.Count(Cmd::SettingsChanged), 1);
}

TEST_F(MenusTest, QuickDirectoriesAreMovedEditedAndDeletedInTheirMenu) {
    auto& slots = app::GetPanelSettings().quickDirs;
    slots[0] = "C:\\one";
    slots[2] = "C:\\three";
    // Down moves the first past the empty slot; then it is renumbered to 5, and the other is deleted.
    terminal.Press("Shift+Down").Then([&] { EXPECT_EQ(slots[2], "C:\\one"); });
    terminal.Press("F4").Then([&] { EXPECT_TRUE(terminal.Shows("Edit a quick directory")); });
    terminal.Press("Shift+Tab Home Del").Type("5").Press("Enter");
    terminal.Press("Home Del Y Esc");
    QuickDirsMenu();
    EXPECT_EQ(slots[0], "");
    EXPECT_EQ(slots[2], "");
    EXPECT_EQ(slots[4], "C:\\one");
}

TEST_F(MenusTest, NamesSeparatedBySemicolonsBecomeDirectories) {
    ExpectShown("Make directories").Type("first;\"two words\";nested\\level").Press("Alt+U");
    EXPECT_EQ(MakeDirectories(), "C:\\FIRST");
    EXPECT_EQ(drive.Names(), (std::vector<std::string>{"FIRST", "NESTED", "TWO WORDS"}));
    EXPECT_EQ(drive.Names("NESTED"), (std::vector<std::string>{"LEVEL"}));
}

TEST_F(MenusTest, AnEditedDescriptionIsWrittenForTheRealName) {
    drive.Write("My File.txt");
    const FileRecPtr rec = NewFileRecByName("C:\\My File.txt");
    ExpectShown("Description").Type("What it holds").Press("Enter");
    EditFileDescription(*rec, "");
    EXPECT_EQ(drive.Read("descript.ion"), "\"My File.txt\" What it holds\r\n");
}

}  // namespace
}  // namespace panels
