/*
 * Checks the settings file QV.CFG down to its bytes: a signature, a version word, and then records
 * made of a tag word, a length word and data. The free helpers build such bytes, while the fixture
 * loads them or splits a saved file into its records again. Loading fills global settings objects,
 * which the tests then inspect. Since Load restarts the program before it reads, a setting made
 * earlier in a test comes back only by way of the file.
 */
#include "app/settings/configuration.h"

#include <map>
#include <random>

#include "app/settings/archive_settings.h"
#include "app/settings/confirmations.h"
#include "app/settings/desk_settings.h"
#include "app/settings/editor_settings.h"
#include "app/settings/file_groups.h"
#include "app/settings/file_op_settings.h"
#include "app/settings/panel_settings.h"
#include "app/settings/saver_settings.h"
#include "app/settings/system_settings.h"
#include "app/settings/view_modes.h"
#include "app/settings/viewer_settings.h"
#include "core/files/drive_settings.h"
#include "core/files/name_column.h"
#include "core/screen/screen.h"
#include "core/screen/vga_palette.h"
#include "core/streams/bytes.h"
#include "core/text/country.h"
#include "core/text/letter_case.h"
#include "tests/support/app/app_test.h"
#include "tests/support/host/faulty_drive.h"
#include "tui/colors/palette.h"

namespace app {
namespace {

using namespace std::string_literals;

const std::string kSignature = "QV YRB Configuration\x1A";

// Writes each number as two bytes, low byte first, so 0x1C7 becomes C7 01. Bits above the
// sixteenth are dropped.
std::string Words(std::initializer_list<int> words) {
    std::string bytes;
    for (int word : words) bytes += {static_cast<char>(word), static_cast<char>(word >> 8)};
    return bytes;
}

// Builds a text field of fixed size: a length byte, the text, and zeros up to the capacity.
// Field("147", 5) gives 3, the three digits and two zeros. The text must fit, because its length
// is noted before the resize would cut it.
std::string Field(std::string text, std::size_t capacity) {
    text.insert(0, 1, static_cast<char>(text.size()));
    text.resize(capacity + 1);
    return text;
}

std::string Record(int tag, const std::string& data) { return Words({tag, static_cast<int>(data.size())}) + data; }

class ConfigurationTest : public test::AppTest {
protected:
    void Load(const std::string& file) {
        WriteOwnFile("QV.CFG", file);
        Restart();
        LoadConfig();
    }

    void LoadRecords(const std::string& records, int version = kCurrentConfigVersion) {
        Load(kSignature + Words({version}) + records);
    }

    std::string Saved() {
        SaveConfig();
        return ReadOwnFile("QV.CFG");
    }

    std::vector<std::pair<int, std::string>> SavedRecords() {
        const std::string file = Saved();
        EXPECT_TRUE(file.starts_with(kSignature + Words({40205})));
        std::vector<std::pair<int, std::string>> records;
        // The step adds the 4 bytes of tag and length to the data of the record just read, so each
        // pass must append its record before the step is taken.
        for (std::size_t at = kSignature.size() + 2; at < file.size(); at += 4 + records.back().second.size()) {
            const auto word = [&](std::size_t offset) {
                return core::GetLittleEndian<std::uint16_t>(core::AsBytes(file), at + offset);
            };
            records.emplace_back(word(0), file.substr(at + 4, word(2)));
        }
        return records;
    }
};

TEST_F(ConfigurationTest, WritesEveryRecordInItsOrderAndLength) {
    // Record 34 has no data and tells something by being there: it is written here with the flag
    // set, and is absent in the next test, which leaves the flag alone.
    GetSystemSettings().oldResourcesChecked = true;
    std::vector<std::pair<int, int>> lengths;
    for (const auto& [tag, data] : SavedRecords()) lengths.emplace_back(tag, data.size());
    // Pairs of tag and data length in the order of the file. The empty record with tag 0 closes
    // it.
    const std::vector<std::pair<int, int>> expected{
        {58, 302}, {48, 10},  {3, 6},    {4, 4},     {47, 1},    {37, 6},   {61, 32},   {6, 768},  {60, 6},   {64, 22},
        {65, 6},   {9, 6},    {55, 256}, {53, 1280}, {54, 1280}, {11, 514}, {66, 104},  {67, 104}, {68, 104}, {69, 104},
        {70, 104}, {14, 149}, {15, 2},   {22, 269},  {29, 2},    {16, 4},   {56, 266},  {21, 278}, {23, 48},  {24, 1},
        {26, 4},   {28, 2},   {35, 1},   {49, 2},    {50, 2},    {62, 4},   {33, 1720}, {34, 0},   {17, 9},   {0, 0}};
    EXPECT_EQ(lengths, expected);
}

TEST_F(ConfigurationTest, NamedDefaultsAreTheStoredWords) {
    const auto list = SavedRecords();
    std::map<int, std::string> records(list.begin(), list.end());
    // Only the beginning of each record is compared. Some numbers are stored as words and others
    // as text in a Field, such as 147 and 265 in record 58.
    const std::pair<int, std::string> beginnings[] = {
        {58, Words({0x1C7}) + Field("147", 5) + Field("265", 5)},
        {56, Words({0x3479})},
        {15, Words({0x18F})},
        {64, Words({4, 0xC05, 2}) + Field("0", 3) + Field("78", 3) + Field("5", 3) + Field("8", 3)},
        {66, Words({1}) + Field("12", 3) + Field("3", 3) + Words({0x3F}) + Field("18", 3)},
        {16, Words({1, 0xA})},
        {26, Words({4, 1})},
        {50, Words({0x4105})},
    };
    for (const auto& [tag, bytes] : beginnings) EXPECT_EQ(records[tag].substr(0, bytes.size()), bytes) << tag;
    EXPECT_FALSE(records.contains(34));
}

TEST_F(ConfigurationTest, SettingsSurviveARestart) {
    GetSystemSettings().flags.Set(SystemFlag::ShowHidden);
    GetSystemSettings().tempDirectory = "%TMPDIR%";
    core::GetDriveSettings().options[25] = core::DriveOption::VerifyCopies;
    GetSaverSettings().chosen = {"mine.ss", "\xF9 Clock"};
    tui::Colors().Of(tui::PaletteKind::Mono)[7] = 0x42;
    GetFileGroups().masks[10] = "so;a";
    GetViewModes().tape.modes[9] = {DisplayFlag::Size, 253, 7};
    core::CountrySettings().upperCase[0x20] = 'Q';
    GetFileOpSettings().fileList = FileListOption::ShortNames;
    GetDeskSettings().cdPlayer.command = "eject";
    core::Screen().palette[1] = {1, 2, 3};
    GetPanelSettings().quickDirs[8] = "C:\\srv";
    const std::string file = Saved();

    Load(file);
    EXPECT_EQ(ConfigVersion(), 40205);
    // Saving again must give the same bytes, which also covers the settings that have no check of
    // their own below.
    EXPECT_EQ(Saved(), file);
    EXPECT_TRUE(core::GetDriveSettings().showHidden);
    // The upperCase table starts at character 0x80, so its index 0x20 stands for A0.
    EXPECT_EQ(core::UpCase('\xA0'), 'Q');
    EXPECT_EQ(core::GetDacColor(1), (core::Color{1, 2, 3}));
    EXPECT_EQ(GetFileGroups().masks[10], "so;a");
    EXPECT_EQ(GetPanelSettings().quickDirs[8], "C:\\srv");
}

TEST_F(ConfigurationTest, APathTooLongForItsFieldIsLeftOutNotCut) {
    // 256 letters are one more than a length byte can count, so the field is saved empty. The
    // entry after it keeps its place.
    GetPanelSettings().quickDirs = {std::string(256, 'a'), "C:\\b"};
    Load(Saved());
    EXPECT_EQ(GetPanelSettings().quickDirs[0], "");
    EXPECT_EQ(GetPanelSettings().quickDirs[1], "C:\\b");
}

TEST_F(ConfigurationTest, TheSignatureGivesTheVersion) {
    struct Case {
        std::string signature;
        int version;
        int confirmations;
    };
    // The same record, holding 1, follows each signature. Version 30200 keeps the 1, and the two
    // older ones gain 0x100. A version above the current 40205 counts as 0, like a foreign
    // signature, and the default 0x18F stays.
    const Case cases[] = {{kSignature + Words({30200}), 30200, 0x001},
                          {"QV2 Configuration\x1A\x97\x05", 15104, 0x101},
                          {"QV2 Configuration\x1A\x01\x24", 136, 0x101},
                          {kSignature + Words({40206}), 0, 0x18F},
                          {"Something else entirely", 0, 0x18F}};
    for (const Case& c : cases) {
        Load(c.signature + Record(15, Words({1})));
        EXPECT_EQ(ConfigVersion(), c.version);
        EXPECT_EQ(ConfirmOptions().Bits(), c.confirmations) << c.version;
    }
}

TEST_F(ConfigurationTest, RecordsMayBeUnknownLongerOrShorter) {
    // Tag 99 is passed over by its length, and the extra word of record 15 is ignored. Record 65
    // ends inside its second field, so its flags are taken and the tab size stays 8. Record 35
    // stands behind the closing record and is not read, which leaves extractWithPaths true.
    LoadRecords(Record(99, "0123456789") + Record(15, Words({2, 0xFFFF})) + Record(65, Words({3}) + "\x01") +
                Record(49, Words({9})) + Words({0, 0}) + Record(35, "\0"s));
    EXPECT_EQ(ConfirmOptions().Bits(), 2);
    EXPECT_EQ(GetViewerSettings().flags.Bits(), 3);
    EXPECT_EQ(GetViewerSettings().tabSize, 8);
    EXPECT_EQ(GetArchiveSettings().defaultArchiverId, 9);
    EXPECT_TRUE(GetArchiveSettings().extractWithPaths);
}

TEST_F(ConfigurationTest, ReadingStopsAtADamagedRecord) {
    // Among the faults are a text length of 4 in a field for 3, records too short for their
    // contents, and a header that promises 400 bytes where only 6 follow.
    const std::string damaged[] = {Record(65, Words({0}) + "\x04" + "999"), Record(62, Words({5, 0})),
                                   Record(51, "short"), Record(61, "junk"), Words({16, 400})};
    for (const std::string& record : damaged) {
        // Record 15 stands before the damage and keeps its effect. Record 49 stands after it and
        // must leave no trace.
        LoadRecords(Record(15, Words({2})) + record + Record(49, Words({9})));
        EXPECT_EQ(ConfirmOptions().Bits(), 2);
        EXPECT_EQ(GetArchiveSettings().defaultArchiverId, kZipArchiverId);
        EXPECT_EQ(GetViewerSettings().tabSize, 8);
        EXPECT_EQ(GetPanelSettings().caseChangeModes, CaseChangeModes{});
    }
}

TEST_F(ConfigurationTest, WhateverAScrambledFileGaveCanBeSavedAndLoadedAgain) {
    const std::string sound = Saved();
    // The default seed gives the same numbers on every run, so a failing round can be repeated.
    std::minstd_rand random;
    for (int round = 0; round < 60; ++round) {
        std::string file = sound;
        // The first 23 bytes, 21 of signature and 2 of version, stay whole, so that the changes
        // strike the records and not the recognition of the file.
        for (int i = 0; i < 12; ++i) file[23 + random() % (file.size() - 23)] = static_cast<char>(random());
        // Every fourth round also cuts the file at a random length, which may fall inside the
        // signature.
        Load(round % 4 == 0 ? file.substr(0, random() % file.size()) : file);
        const std::string repaired = Saved();
        Load(repaired);
        // Whatever the first load accepted must already be in a form that a save and a load leave
        // unchanged.
        ASSERT_EQ(Saved(), repaired) << round;
    }
}

TEST_F(ConfigurationTest, ConvertsOldSystemRecords) {
    // One byte for each drive from A to Z: 25 zeros, then 6 for Z, which is read back through
    // DriveOptions('z').
    const std::string drives = std::string(25, '\0') + "\x06";
    const std::string modes = Field("146", 5) + Field("150", 5);
    // Three forms of the same settings must give the same result. Record 51 has a second word
    // before the screen modes, record 36 does not, and record 32 also keeps its path in a field of
    // 79 instead of 255.
    for (const std::string& record : {Record(51, Words({8, 7}) + modes + Field("D:\\", 255) + drives),
                                      Record(36, Words({8}) + modes + Field("D:\\", 255) + drives),
                                      Record(32, Words({8}) + modes + Field("D:\\", 79) + drives)}) {
        LoadRecords(record + Record(31, Words({1, 2, 3, 70})) + Record(5, Words({15, 0x101})), 30200);
        const SystemSettings& system = GetSystemSettings();
        EXPECT_EQ(system.flags, SystemFlag::ShowHidden);
        EXPECT_EQ(system.userScreenModes[1], 150);
        EXPECT_EQ(system.tempDirectory, "D:\\");
        EXPECT_EQ(core::GetDriveSettings().DriveOptions('z').Bits(), 6);
        EXPECT_EQ(system.multitask, MultitaskOption::FirstMethodOnly);
        EXPECT_EQ(system.idleNumber, 70);
        EXPECT_EQ(GetSaverSettings().delayMinutes, 15);
        EXPECT_TRUE(GetSaverSettings().enabled);
    }
}

TEST_F(ConfigurationTest, ConvertsOldEditorRecords) {
    const std::string rest = Words({2}) + Field("1", 3) + Field("70", 3) + Field("3", 3) + Words({1}) + Field("4", 3);
    // Record 30 lacks the second word of record 59, and its options come out with 0x800 added:
    // 0xE01 against 0x601. The rest is shared and also carries the viewer's tab size, 4.
    for (const auto& [record, options] :
         {std::pair{Record(59, Words({0x8403, 1}) + rest), 0x601}, {Record(30, Words({0x8403}) + rest), 0xE01}}) {
        LoadRecords(record, 30200);
        const EditorSettings& editor = GetEditorSettings();
        EXPECT_EQ(editor.setupFlags.Bits(), 3);
        EXPECT_EQ(editor.options.Bits(), options);
        EXPECT_EQ(editor.rightMargin, 70);
        EXPECT_EQ(editor.defaultLineEnd, LineEnd::Cr);
        EXPECT_EQ(GetViewerSettings().flags.Bits(), 0x12);
        EXPECT_EQ(GetViewerSettings().tabSize, 4);
    }
}

TEST_F(ConfigurationTest, ConvertsOldPanelRecords) {
    // Each pair is an old sort number and the one it becomes, as the numbering has changed: 1
    // turns into 2, and 5 into 7.
    for (const auto& [old, sort] : {std::pair{0, 0}, {1, 2}, {2, 4}, {5, 7}}) {
        LoadRecords(Record(7, Words({old, 0, 0})), 30200);
        EXPECT_EQ(static_cast<int>(GetPanelSettings().defaults.sort), sort);
    }

    std::string masks;
    std::string modes;
    // Old masks are separated by zero bytes, here with one at each end as well. They come out
    // joined as "a;b", without empty masks.
    for (int i = 0; i < 5; ++i) masks += Field("\0a\0b\0"s, 255);
    // Each mode has its own number as its flags. The archive table gains the bit 8, so mode 0
    // comes out as 8, while 9 already has that bit and stays 9.
    for (int i = 0; i < 10; ++i) modes += Words({i}) + Field("20", 2) + Field("4", 2);
    LoadRecords(Record(52, masks) + Record(41, modes + Words({1, 3})) + Record(12, Words({1, 2, 3, 4, 5})) +
                    Record(27, Words({0x301, 1, 2}) + Field("*", 1) + Field("notes", 255)),
                30200);
    EXPECT_EQ(GetFileGroups().masks[6], "a;b");
    const ViewModeTable& archive = GetViewModes().archive;
    EXPECT_EQ(archive.modes[9].flags.Bits(), 9);
    EXPECT_EQ(archive.modes[9].nameWidth, 20);
    EXPECT_EQ(archive.dirCase, CaseRule::Upper);
    EXPECT_EQ(archive.modes[0].flags.Bits(), 8);
    EXPECT_EQ(GetViewModes().tape.modes[0].flags.Bits(), 5);
    EXPECT_EQ(GetPanelSettings().fileManager.Bits(), 0x501);
    EXPECT_EQ(core::TheNameMarks().check, '*');
    EXPECT_EQ(GetPanelSettings().descriptionFiles, "notes");
}

TEST_F(ConfigurationTest, AFailedSaveIsReportedAndKeepsTheOldFile) {
    const std::string before = Saved();
    // Changes a setting, so that a save that went through would differ from the bytes kept in
    // before.
    ConfirmOptions() = {};
    for (const auto& [error, message] : {std::pair{host::DosError::DiskFull, "The disk is full"},
                                         std::pair{host::DosError::WriteFault, "Cannot save the settings"}}) {
        test::FaultyDrive faults("Z");
        faults.FailAll(test::FileOp::Write, error);
        ExpectMessage(message);
        // Saved tries the save, which fails with the message, and then reads the file, which must
        // still be the old one.
        EXPECT_EQ(Saved(), before);
        EXPECT_TRUE(terminal.Finished());
    }
}

}  // namespace
}  // namespace app
