/*
 * Checks how values travel between QV.INI, the variables that hold them and the copy that the
 * configuration keeps. Most tests write a small file, play a start and then look at the variables,
 * the expected messages or the text left in the file. The start saves the configuration at its
 * end, so a second start in the same test can be served from the copy.
 */
#include "app/settings/ini_settings.h"

#include <algorithm>

#include "app/settings/configuration.h"
#include "app/settings/editor_settings.h"
#include "app/settings/file_op_settings.h"
#include "app/settings/ini_keys.h"
#include "app/settings/interface_settings.h"
#include "app/settings/view_modes.h"
#include "core/files/file_utils.h"
#include "core/files/files.h"
#include "core/files/ini_file.h"
#include "core/time/dates.h"
#include "tests/support/app/app_test.h"
#include "tui/resources/language.h"

namespace app {
namespace {

class IniTest : public test::AppTest {
protected:
    // True when QV.INI was read rather than the copy.
    static bool Start() {
        // LoadConfig has to come before LoadIniCached, because the copy is part of the
        // configuration. SaveConfig then stores the copy that the next call may find.
        Restart();
        LoadConfig();
        const bool read = LoadIniCached();
        SaveConfig();
        return read;
    }

    static void Stamp(const host::CalendarTime& time) {
        ASSERT_TRUE(core::SetFileTime(GetIniFileName(), core::PackTime(time)));
    }

    static std::vector<std::string> StoredValues() {
        const core::TIniFile file(GetIniFileName());
        std::vector<std::string> values;
        // The fallback text marks a key that the file lacks, so a count of "missing" tells absent
        // keys from keys with an empty value.
        for (const IniKey& key : IniKeys()) values.push_back(file.GetProfileString(key.section, key.key, "missing"));
        return values;
    }
};

TEST_F(IniTest, TheFirstStartWritesAllKeysAndTheSuppliedFileAgreesWithThem) {
    Start();
    const std::vector<std::string> defaults = StoredValues();
    EXPECT_EQ(defaults.size(), 69U);
    EXPECT_EQ(std::count(defaults.begin(), defaults.end(), "missing"), 0);

    LayDefaultFile("QV.INI");
    Start();
    EXPECT_EQ(StoredValues(), defaults);
    EXPECT_TRUE(ReadOwnFile("QV.INI").starts_with("; Korvalith"));
}

TEST_F(IniTest, ReadsEachKindOfValue) {
    // The names are matched whatever their case. LineChar keeps the low byte: 461 is 0x1CD, which
    // leaves 0xCD. CopyLimit must hold more than 16 bits and a sign.
    WriteOwnFile("QV.INI",
                 "[interface]\nshowcopytime=yes\n[Clock]\nShowSeconds=No\nRightAlignClock=On\n"
                 "[Jotterix]\nLineChar=461\n[Kernel]\nCopyLimit=-70000\n");
    LoadIni();
    EXPECT_TRUE(GetFileOpSettings().showCopyTime);
    EXPECT_FALSE(GetInterfaceSettings().clock.showSeconds);
    EXPECT_TRUE(GetInterfaceSettings().clock.rightAlignClock);
    EXPECT_EQ(GetEditorSettings().jotterixLineChar, '\xCD');
    EXPECT_EQ(GetFileOpSettings().copyLimit, -70000);
    ReportIniErrors();
}

TEST_F(IniTest, BadValuesAreReportedOnceAndALongTextStaysInTheFile) {
    // The space before 0 makes ShowSeconds a bad value, and 5000000000 does not fit in 32 bits, so
    // both keep their defaults. The language has 12 characters where 9 fit, hence the message
    // about 3.
    WriteOwnFile("QV.INI",
                 "[Language]\nHelpLanguageOverride=ABCDEFGHIJKL\n[Clock]\nShowSeconds= 0\n"
                 "[Kernel]\nCopyLimit=5000000000\n");
    Start();
    EXPECT_TRUE(GetInterfaceSettings().clock.showSeconds);
    EXPECT_EQ(GetFileOpSettings().copyLimit, 8192);
    EXPECT_EQ(tui::LanguageSettings().helpLanguageOverride, "ABCDEFGHI");
    EXPECT_NE(ReadOwnFile("QV.INI").find("=ABCDEFGHIJKL"), std::string::npos);

    ExpectMessage("ShowSeconds");
    ExpectMessage("CopyLimit");
    ExpectMessage("is 3 character");
    ReportIniErrors();
    EXPECT_TRUE(terminal.Finished());
    // No message is expected here: the first report has used up the errors.
    ReportIniErrors();
}

TEST_F(IniTest, ALineThatSaysTheValueInItsOwnWayIsLeftAsItIs) {
    WriteOwnFile("QV.INI", "[Kernel]\r\nCopyLimit = 7\r\n[interface]\r\nshowcopytime=yes\r\n");
    Start();
    EXPECT_EQ(GetFileOpSettings().copyLimit, 7);
    for (const char* line : {"\nCopyLimit = 7\r\n", "\nshowcopytime=yes\r\n"}) {
        EXPECT_NE(ReadOwnFile("QV.INI").find(line), std::string::npos) << line;
    }
}

// It left the settings at their defaults, and every save undone, without a word.
TEST_F(IniTest, AFileThatCannotBeReadIsReportedAndLeftAlone) {
    // A directory in the file's place is a simple way to make reading fail.
    ASSERT_TRUE(core::MkDirEx(GetIniFileName()));
    Start();
    ExpectMessage("cannot be read");
    ReportIniErrors();
    EXPECT_TRUE(terminal.Finished());
    ReportIniErrors();
    EXPECT_TRUE(core::IsDirectory(GetIniFileName()));
}

TEST_F(IniTest, WithoutAutoSaveOnlyANamedKeyIsWritten) {
    const std::string text = "[Kernel]\r\nAutoSave=0\r\n";
    WriteOwnFile("QV.INI", text);
    Start();
    EXPECT_EQ(ReadOwnFile("QV.INI"), text);
    // The named key is written even with AutoSave off, with its current value and directly below
    // its section's heading.
    SaveIni("CopyLimit");
    EXPECT_EQ(ReadOwnFile("QV.INI"), "[Kernel]\r\nCopyLimit=8192\r\nAutoSave=0\r\n");
}

TEST_F(IniTest, TheCopyServesUntilTheFileChanges) {
    const std::string names(255, 'n');
    WriteOwnFile("QV.INI", "[Kernel]\nAutoSave=0\nCopyLimit=7\n[Interface]\nPanelDescrDrive=" + names + "\n");
    // An old date is needed, since a file written moments ago is read again whatever the copy
    // says.
    Stamp({2020, 1, 1});
    EXPECT_TRUE(Start());
    EXPECT_FALSE(Start());
    EXPECT_EQ(GetFileOpSettings().copyLimit, 7);
    EXPECT_EQ(GetViewModes().drive.names, names);

    // Only the date differs now; text and size are the same, so the stamp alone must cause the new
    // reading.
    Stamp({2020, 1, 2});
    EXPECT_TRUE(Start());
}

TEST_F(IniTest, AChangeThatKeepsTimeAndSizeIsNotMissed) {
    for (const int limit : {1, 2}) {
        // Both texts have the same length and are stamped with the present time, so neither size
        // nor date need tell them apart.
        WriteOwnFile("QV.INI", "[Kernel]\nAutoSave=0\nCopyLimit=" + std::to_string(limit));
        Stamp(host::LocalNow());
        Start();
        EXPECT_EQ(GetFileOpSettings().copyLimit, limit);
    }
}

TEST_F(IniTest, NoTwoKeysShareBytesOfTheCopy) {
    std::vector<int> uses(kSettingsBlockSize);
    for (const IniKey& key : IniKeys()) {
        // A number takes 4 bytes and a text one more than its capacity: a text of capacity 9 at
        // offset 100 uses 100 to 109. The at() below throws if a key reaches past the block.
        const std::size_t size = std::holds_alternative<std::int32_t*>(key.variable) ? 4 : key.capacity + 1;
        for (std::size_t i = 0; i < size; ++i) ++uses.at(key.offset + i);
    }
    EXPECT_EQ(*std::max_element(uses.begin(), uses.end()), 1);
    EXPECT_EQ(std::count(uses.begin(), uses.end(), 0), 8);
}

}  // namespace
}  // namespace app
