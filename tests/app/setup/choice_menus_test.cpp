/*
 * Drives the video mode and language menus with scripted keys, then checks the screen size, the
 * active language, the commands sent and what was stored. Settings carry over between the calls
 * within a test, so each later step builds on the one before.
 */
#include "app/setup/choice_menus.h"

#include "app/settings/interface_settings.h"
#include "app/settings/system_settings.h"
#include "host/environment.h"
#include "resources/app/commands.h"
#include "tests/support/app/app_test.h"
#include "tui/resources/language.h"

namespace app {
namespace {

class ChoiceMenuTest : public test::AppTest {
protected:
    // A language counts as complete with both files, so the English pair is copied under the new
    // name.
    void AddLanguage(const std::string& name) {
        for (const std::string ext : {".LNG", ".DLG"}) WriteOwnFile(name + ext, home.Read("program/English" + ext));
    }
};

TEST_F(ChoiceMenuTest, AChosenModeIsSetAndRememberedAsAsked) {
    terminal.Then([&] { EXPECT_FALSE(terminal.Shows("132 x")); }).Press("Enter Down Enter");
    VideoModeMenu();
    EXPECT_EQ(program.size, (core::TPoint{80, 30}));
    // The count runs on through the test: none after this first choice, two after all three.
    EXPECT_EQ(sent.Count(Cmd::SettingsChanged), 0);

    SystemSettings& system = GetSystemSettings();
    system.storeVideoMode = 2;
    system.doVesaTest = true;
    terminal.Press("4 2");
    VideoModeMenu();
    EXPECT_EQ(program.size, (core::TPoint{132, 43}));

    system.storeVideoMode = 5;
    terminal.Press("2 3");
    VideoModeMenu();
    EXPECT_EQ(system.userScreenModes, (std::array{147, 266}));
    EXPECT_EQ(system.storeVideoMode, 0);
    EXPECT_EQ(sent.Count(Cmd::SettingsChanged), 2);
}

TEST_F(ChoiceMenuTest, TheCommandStepsThroughTheCompleteLanguages) {
    AddLanguage("RUSSIAN");
    // With only one of its two files, Half must be passed over. Were it counted, two steps from
    // English could not end at English again.
    WriteOwnFile("Half.LNG", "texts without dialogs");
    ChooseLanguage();
    EXPECT_EQ(tui::GetActiveLanguage(), "Russian");
    EXPECT_NE(ReadOwnFile("QV.INI").find("ActiveLanguage=Russian"), std::string::npos);
    ChooseLanguage();
    EXPECT_EQ(tui::GetActiveLanguage(), "English");
}

TEST_F(ChoiceMenuTest, TheLanguageThatTheEnvironmentNamesIsNotStored) {
    AddLanguage("Dutch");
    GetInterfaceSettings().showLanguageMenu = true;
    // Settles the language before the variable exists, so that the variable is what differs when
    // the menu opens.
    tui::GetActiveLanguage();
    host::SetEnv("RIZIR", "DUTCH");
    ExpectShown("2 English").Press("Up Enter");
    ChooseLanguage();
    host::UnsetEnv("RIZIR");
    EXPECT_NE(ReadOwnFile("QV.INI").find("ActiveLanguage=\r\n"), std::string::npos) << ReadOwnFile("QV.INI");
}

}  // namespace
}  // namespace app
