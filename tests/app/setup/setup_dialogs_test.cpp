/*
 * Runs the setup dialogs with scripted keys and checks which settings they change, store and
 * announce. A dialog is a blocking call, so its keys and expected messages are queued before it is
 * run. Results are read from the settings objects, or from QV.CFG and QV.INI where storing itself
 * matters.
 */
#include "app/setup/setup_dialogs.h"

#include "app/settings/configuration.h"
#include "app/settings/confirmations.h"
#include "app/settings/editor_settings.h"
#include "app/settings/file_groups.h"
#include "app/settings/panel_settings.h"
#include "app/settings/saver_settings.h"
#include "app/settings/system_settings.h"
#include "app/settings/view_modes.h"
#include "core/files/drive_settings.h"
#include "core/text/country.h"
#include "core/text/letter_case.h"
#include "resources/app/commands.h"
#include "tests/support/app/app_test.h"
#include "tui/resources/language.h"
#include "tui/settings.h"

namespace app {
namespace {

using namespace tui;

class SetupTest : public test::AppTest {
protected:
    // Saving first makes the file reflect the settings in memory, so comparing two results shows a
    // change in any setting that QV.CFG holds.
    std::string Settings() {
        SaveConfig();
        return ReadOwnFile("QV.CFG");
    }
};

TEST_F(SetupTest, EachDialogStoresAChangeOnOkAndNothingOtherwise) {
    GetActiveLanguage();  // The first text that is fetched would otherwise settle that setting.
    struct Case {
        const char* title;
        void (*run)();
        std::string change;
    };
    // Each change is a key sequence that alters one control of that dialog. Terminal needs the
    // lambda because the field takes a plain function without arguments.
    const Case cases[] = {
        {"System", SystemSetup, "Space"},
        {"Start, exit", MultitaskingSetup, "Space"},
        {"Interface", InterfaceSetup, "Space"},
        {"Confirmations", ConfirmationSetup, "Space"},
        {"Mouse", MouseSetup, "Tab Right"},
        {"Country", CountrySetup, "Down"},
        {"Screen savers", ScreenSaverSetup, "Alt+S"},
        {"File manager", FileManagerSetup, "Space"},
        {"New panels", PanelDefaultsSetup, "Alt+D"},
        {"Information panel", InfoPanelSetup, "Space"},
        {"File groups", HighlightGroupsSetup, "x"},
        {"Editor", EditorSetup, "Space"},
        {"Viewer", ViewerSetup, "Space"},
        {"Terminal", [] { TerminalSetup(); }, "Down"},
        {"of disks", DrivePanelModesSetup, "Alt+S"},
        {"of found files", FindPanelModesSetup, "Alt+S"},
        {"of TEMP:", TempPanelModesSetup, "Alt+S"},
        {"of archives", ArcPanelModesSetup, "Alt+S"},
        {"of tape", ArvidPanelModesSetup, "Alt+F Up"},
    };
    for (const Case& c : cases) {
        const std::string before = Settings();
        // Each pass first checks what the previous one left: the second shows that Esc dropped the
        // change, the third that Enter alone stored nothing. Only the check after the loop sees
        // the accepted change.
        for (const std::string& keys : {c.change + " Esc", std::string("Enter"), c.change + " Enter"}) {
            EXPECT_EQ(Settings(), before) << c.title << ", before " << keys;
            ExpectShown(c.title).Press(keys);
            c.run();
        }
        EXPECT_NE(Settings(), before) << c.title;
    }
}

TEST_F(SetupTest, BoxesInAnotherOrderThanTheBitsReachTheRightOnes) {
    terminal.Press("Alt+L Enter");
    ConfirmationSetup();
    EXPECT_EQ(ConfirmOptions().Bits(), 0x10F);
    EXPECT_TRUE(ConfigChanged());

    // Cleared first, so that the bits found afterwards come from the keys alone: 0xC00 is 0x400
    // and 0x800, one for each of the two boxes.
    GetPanelSettings().infoPanel = {};
    terminal.Press("Alt+N Alt+I Enter");
    InfoPanelSetup();
    EXPECT_EQ(GetPanelSettings().infoPanel.Bits(), 0xC00);

    GetPanelSettings().defaults.options = {};
    terminal.Press("Alt+R Alt+B Alt+N Down Space Enter");
    PanelDefaultsSetup();
    EXPECT_EQ(GetPanelSettings().defaults.options.Bits(), 0x1500);
    EXPECT_EQ(sent.Count(Cmd::SettingsChanged), 2);
    EXPECT_EQ(sent.Count(Cmd::RefreshSettings), 2);
}

TEST_F(SetupTest, EachDriveKeepsItsOwnOptions) {
    terminal.Press("Alt+H Alt+Y Alt+D Down Space Down Alt+P Enter");
    SystemSetup();
    const core::DriveSettings& drives = core::GetDriveSettings();
    // All four drives expect different values, so an option that reached the wrong drive would
    // show. They share 0x10; B adds 0x01, C adds 0x05 and E adds 0x03.
    EXPECT_EQ(drives.DriveOptions('B').Bits(), 0x11);
    EXPECT_EQ(drives.DriveOptions('C').Bits(), 0x15);
    EXPECT_EQ(drives.DriveOptions('D').Bits(), 0x10);
    EXPECT_EQ(drives.DriveOptions('E').Bits(), 0x13);
    EXPECT_TRUE(drives.showHidden);
}

TEST_F(SetupTest, AnIdleNumberOutOfRangeKeepsTheDialogOpen) {
    // 63 lies just below the range and 200 is its upper end, which is still allowed. Alt+U comes
    // before the refused Enter, so the user menu option also shows that the refusal loses no other
    // change.
    terminal.Press("Alt+U Alt+N").Type("63").Press("Enter");
    ExpectMessage("from 64 to 200").Press("Alt+N").Type("200").Press("Enter");
    MultitaskingSetup();
    EXPECT_EQ(GetSystemSettings().idleNumber, 200);
    EXPECT_TRUE(GetSystemSettings().startup.Has(StartupOption::UserMenu));
}

TEST_F(SetupTest, TheDesktopTakesTheRowsOfHiddenBars) {
    terminal.Press("Alt+M Alt+T Alt+B Alt+Y Enter");
    InterfaceSetup();
    // Equal rectangles mean that no row is left over for a bar.
    EXPECT_EQ(desktop.GetBounds(), program.GetExtent());
    EXPECT_FALSE(UiSettings().panelScrollBarsShown);
    EXPECT_NE(ReadOwnFile("QV.INI").find("DriveInfoType=3"), std::string::npos);
}

TEST_F(SetupTest, ViewModeWidthsAreCheckedInEveryMode) {
    // The faulty width is in the third mode, and the click moves to another one before Enter, so
    // checking only the mode in view would miss it. After the refusal the next typing lands in the
    // third mode again. There 12 and 254 are refused and 13 is taken, while the first mode keeps
    // its 12.
    terminal.Press("Down Down Alt+N").Type("12").Press("Alt+E").Type("8").ClickOn("Mode 1 ").Press("Enter");
    ExpectMessage("at most 253").Press("Alt+N").Type("254").Press("Enter");
    ExpectMessage("at most 253").Press("Alt+N").Type("13").Press("Alt+A Enter");
    ArcPanelModesSetup();
    const ViewModeTable& table = GetViewModes().archive;
    EXPECT_EQ(table.modes[0].nameWidth, 12);
    EXPECT_EQ(table.modes[2].nameWidth, 13);
    EXPECT_EQ(table.modes[2].extWidth, 8);
    EXPECT_EQ(table.modes[2].flags.Bits(), 0x21);
    // Nothing in the test saves the configuration, so the file must come from the dialog.
    EXPECT_TRUE(OwnFileExists("QV.CFG"));
}

TEST_F(SetupTest, TypedValuesAreTidied) {
    terminal.Press("Alt+T").Type("1").Press("Enter");
    EditorSetup();
    // A tab size of 1 is raised to 2 without a message.
    EXPECT_EQ(GetEditorSettings().tabSize, 2);
    terminal.Type("zip;xz; ; ").Press("Enter");
    HighlightGroupsSetup();
    // Blank parts between the semicolons are dropped, along with the separators they leave behind.
    EXPECT_EQ(GetFileGroups().masks[0], "zip;xz");
}

TEST_F(SetupTest, SaversAreAddedOnceAndRemoved) {
    WriteOwnFile("SSAVERS/mine.ss", "#!/bin/sh\n");
    // Pressing Alt+A twice on the last entry adds it once. Up and Alt+A then add its neighbour,
    // and the list keeps the order of adding.
    terminal.Press("Alt+R End Alt+A Alt+A Up Alt+A Enter");
    ScreenSaverSetup();
    EXPECT_EQ(GetSaverSettings().chosen, (std::vector<std::string>{"mine.ss", "\xF9 Blackness"}));
}

TEST_F(SetupTest, TheCaseTableTakesOnlyLettersAndHoldsAtOnce) {
    terminal.Press("Alt+U Left Right").Type("1QW").Press("Enter");
    CountrySetup();
    // The digit leaves no entry: 0x80 still maps to itself, and the two letters stand at 0x81 and
    // 0x82. UpStrCopy uses them without a new start.
    EXPECT_EQ(core::UpStrCopy("\x80\x81\x82"), "\x80QW");

    terminal.Press("Alt+S Alt+K");
    CountrySetup();
    EXPECT_EQ(core::CountrySettings(), core::ReadCountryInfo());
}

}  // namespace
}  // namespace app
