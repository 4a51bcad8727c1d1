/*
 * Checks where the program finds its texts, dialogs and help, and what it does when a file is
 * missing or damaged. Install compiles a three-text source into the files of a language, and
 * FreshText empties the string cache before it reads text 1001, so that a changed file is noticed.
 * A directory named in the environment comes before the user's, and the user's before the
 * program's own. A file that cannot be used is passed over for the next, and if none is left the
 * program stops with an exit code.
 */
#include "tui/resources/language.h"

#include <unistd.h>

#include <functional>
#include <vector>

#include "core/files/directories.h"
#include "core/streams/memory_stream.h"
#include "host/environment.h"
#include "host/terminal/terminal.h"
#include "tests/support/tui/tui_test.h"
#include "tools/resc/compiler.h"
#include "tui/help/help_file.h"
#include "tui/resources/dialogs.h"
#include "tui/resources/resource_file.h"
#include "tui/resources/string_table.h"
#include "tui/resources/strings.h"

namespace tui {
namespace {

class Language : public testing::Test, public test::TuiWorld {
protected:
    // Makes lib on the test drive the program's directory, so what is written there counts as
    // shipped.
    Language() { core::Directories().program = "C:\\lib\\"; }

    ~Language() override {
        // Environment, settings and cache belong to the whole process; left as they are, they
        // would decide which files the next test finds.
        host::UnsetEnv("RIZIR");
        host::UnsetEnv("DAVIZ");
        LanguageSettings() = {};
        ResetStringCache();
    }

    // The word becomes text 1001, the one FreshText reads, so each copy can be told apart by it.
    // If it is left out, that text is empty.
    static void Install(const test::TempDrive& where, const std::string& path, const std::string& word = "") {
        const std::string source = "text A 1000 \"a\"\ntext B 1001 \"" + word + "\"\ntext C 1002 \"c\"";
        for (const auto& [extension, bytes] : resc::Compile({{"resources/a.res", source}}).files) {
            where.Write(path + "." + extension, bytes);
        }
    }

    static std::string FreshText() {
        ResetStringCache();
        return GetString(TextId{1001});
    }
};

TEST_F(Language, AnswersTheNumbersOfItsRunsAndNoOthers) {
    Install(drive, "lib/English", "b");
    std::string texts;
    // Goes one number past each end of the run 1000 to 1002; numbers outside it give an empty
    // text, not an error.
    for (int id = 999; id <= 1003; ++id) texts += "[" + GetString(TextId(id)) + "]";
    EXPECT_EQ(texts, "[][a][b][c][]");
}

TEST_F(Language, PrefersTheUsersFilesToThoseBesideTheProgram) {
    Install(drive, "lib/English", "shipped");
    EXPECT_EQ(FreshText(), "shipped");
    // The name is in capitals here and in mixed case under lib, and both are found.
    Install(home, "start/ENGLISH", "own");
    EXPECT_EQ(FreshText(), "own");
    Install(drive, "other/English", "named");
    host::SetEnv("DAVIZ", drive.HostPath("other"));
    EXPECT_EQ(FreshText(), "named");
}

TEST_F(Language, PassesOverAUsersFileWhosePackedTrailerIsUnsound) {
    Install(drive, "lib/English", "shipped");
    Install(home, "start/ENGLISH", "own");
    // The signature of a packed file, then version 2, one block, blocks of 1024 bytes and a last one of 16.
    const std::string newer = std::string(
                                  "\x0C"
                                  "Packed file\x1A") +
                              std::string("\x02\x00\x01\x00\x00\x04\x10\x00", 8);
    // The table in front stays as it was, so the appended trailer alone is what gets the file
    // passed over.
    home.Write("start/ENGLISH.LNG", home.Read("start/ENGLISH.LNG") + newer);
    EXPECT_EQ(FreshText(), "shipped");
}

// A language file of its own making: the texts, then runs of (first number, count, offset of the first text).
std::string LanguageFile(std::string_view texts, const std::vector<std::array<std::uint16_t, 3>>& runs) {
    // The order of these writes is the layout of the file. Sizes and counts are stored in 16 bits,
    // so neither the texts nor the runs may exceed 65,535. Each text starts with a byte for its
    // length, and the offsets in the runs count from the first text.
    core::TMemoryStream stream;
    stream.Write<std::uint16_t>(0x7C1B);
    stream.Write<std::uint16_t>(TStringTable::kObjType);
    stream.Write<std::uint16_t>(static_cast<std::uint16_t>(texts.size()));
    stream.Write(std::span(reinterpret_cast<const std::uint8_t*>(texts.data()), texts.size()));
    stream.Write<std::uint16_t>(static_cast<std::uint16_t>(runs.size()));
    for (const auto& run : runs) {
        for (std::uint16_t word : run) stream.Write<std::uint16_t>(word);
    }
    stream.Write<std::uint16_t>(0x005D);
    return {stream.Bytes().begin(), stream.Bytes().end()};
}

// A file of the user's made for an earlier version, or holding a few texts only, once left every other text blank.
TEST_F(Language, TheShippedFileGivesTheTextsThatTheUsersLacks) {
    Install(drive, "lib/English", "shipped");
    // One run: number 1000, one text, at offset 0. Text 1001 is therefore missing from this file
    // and comes from lib, while 1003 is in neither and stays empty.
    home.Write("start/ENGLISH.LNG", LanguageFile(std::string("\3own", 4), {{1000, 1, 0}}));
    ResetStringCache();
    EXPECT_EQ(GetString(TextId{1000}), "own");
    EXPECT_EQ(GetString(TextId{1001}), "shipped");
    EXPECT_EQ(GetString(TextId{1003}), "");
}

TEST_F(Language, AnEmptyTextGivesWayToTheNextRunThatCoversTheNumber) {
    // The texts "", "one" and "two". The first run gives 1000 the empty text and 1001 "one"; the later ones
    // give "two" to both, which only 1000 takes.
    const std::string texts("\0\3one\3two", 9);
    Install(home, "start/ENGLISH");
    // The empty text takes the one byte at offset 0, "one" starts at 1 and "two" at 5. The first
    // run steps from 1000 at offset 0 to 1001 at offset 1.
    home.Write("start/ENGLISH.LNG", LanguageFile(texts, {{1000, 2, 0}, {1000, 1, 5}, {1001, 1, 5}}));
    ResetStringCache();
    EXPECT_EQ(GetString(TextId{1000}), "two");
    EXPECT_EQ(GetString(TextId{1001}), "one");
    EXPECT_EQ(GetString(TextId{1002}), "");
}

TEST_F(Language, ATableOfMoreTextsThanNumbersGivesWayToTheShippedFile) {
    Install(drive, "lib/English", "shipped");
    Install(home, "start/ENGLISH", "own");
    // 65,000 runs over the same numbers, each with nothing but empty texts: every lookup would walk them all.
    const std::vector<std::array<std::uint16_t, 3>> runs(65'000, {1, 65'000, 0});
    // Each zero byte is an empty text, so every run is valid by itself. Together they hold 65,000
    // times 65,000, over four billion texts, though 16 bits can number only 65,536.
    home.Write("start/ENGLISH.LNG", LanguageFile(std::string(65'000, '\0'), runs));
    EXPECT_EQ(FreshText(), "shipped");
}

TEST_F(Language, ADamagedHelpFileOfTheUsersGivesWayToTheShippedOne) {
    const std::string help =
        resc::Compile({{"resources/a.res", "help Topic 5 \"Title\"\n    Words.\n"}}).files.at("HLP");
    drive.Write("lib/English.HLP", help);
    for (const std::string& damaged : {help.substr(0, 20), std::string("FBHF"), std::string(help.size(), 'x')}) {
        home.Write("start/English.HLP", damaged);
        const std::unique_ptr<THelpFile> file = THelpFile::Open();
        ASSERT_TRUE(file) << damaged;
        const std::unique_ptr<THelpTopic> topic = file->GetTopic(HelpId{5});
        // The width comes first because the text is broken into lines to fit it. The last line is
        // read, so anything the topic puts above the words does not matter.
        topic->SetWidth(40);
        EXPECT_EQ(topic->GetLine(topic->NumLines() - 1), "Words.") << damaged;
    }
}

// The user is told which of their files stand unused, and only those: a sound or a missing one is not named.
TEST_F(Language, NamesTheUsersFilesThatWerePassedOver) {
    const std::string help =
        resc::Compile({{"resources/a.res", "help Topic 5 \"Title\"\n    Words.\n"}}).files.at("HLP");
    Install(drive, "lib/English", "shipped");
    drive.Write("lib/English.HLP", help);
    // Taking the list also empties it, which clears away names noted before this test.
    TakePassedOverFiles();
    const struct {
        const char* extension;
        std::function<void()> read;
    } files[] = {{"LNG", [] { FreshText(); }},
                 {"DLG",
                  [] {
                      // Without closing, the file already open could serve again and the damaged
                      // one would go unread.
                      CloseResourceFile();
                      OpenResourceFile();
                  }},
                 {"HLP", [] { THelpFile::Open(); }}};
    for (const auto& [extension, read] : files) {
        const std::string own = std::string("start/English.") + extension;
        home.Write(own, "damaged");
        read();
        EXPECT_EQ(TakePassedOverFiles(), std::vector<std::string>{"Z:\\start\\English." + std::string(extension)});
        read();
        read();
        // Two more reads, yet one name: a file is listed once until the list is taken, and can be
        // listed anew after that.
        EXPECT_EQ(TakePassedOverFiles().size(), 1u) << extension << " again";
        home.Write(own, std::string(extension) == "HLP" ? help : drive.Read("lib/English." + std::string(extension)));
        read();
        EXPECT_TRUE(TakePassedOverFiles().empty()) << extension << " sound";
    }
}

TEST_F(Language, FallsBackWhenItsFilesAreMissingAndRemembersThat) {
    int saves = 0;
    const auto choice = [&] {
        // Each call starts over from a language that has nothing but an empty dialog file, and so
        // cannot be chosen.
        LanguageSettings() = {"Half", "", [&] { ++saves; }};
        return GetActiveLanguage();
    };
    drive.Write("lib/Half.DLG");
    host::SetEnv("RIZIR", "Welsh");
    Install(drive, "lib/Czech");
    // Welsh is asked for by the environment but not installed, and neither is English, so the one
    // complete language is taken. English then goes before Czech, and Welsh before English once
    // its files exist.
    EXPECT_EQ(choice(), "Czech");
    Install(drive, "lib/English");
    EXPECT_EQ(choice(), "English");
    Install(drive, "lib/Welsh");
    EXPECT_EQ(choice(), "Welsh");
    EXPECT_EQ(GetActiveLanguage(), "Welsh");
    // One save for each of the three choices. The call just before found a language that works and
    // saved nothing.
    EXPECT_EQ(saves, 3);

    // Help follows the active language until an override is set.
    EXPECT_EQ(GetHelpLanguage(), "Welsh");
    LanguageSettings().helpLanguageOverride = "Czech";
    EXPECT_EQ(GetHelpLanguage(), "Czech");
}

// What the program prints before it stops goes to the standard output, which the check below reads on the standard
// error.
template <class Call>
void PrintingToTheErrorStream(Call call) {
    // This runs in the child process of EXPECT_EXIT, so the redirected output and the removed
    // terminal do not affect the test itself.
    dup2(STDERR_FILENO, STDOUT_FILENO);
    host::SubstituteTerminal(nullptr);
    call();
}

TEST_F(Language, StopsTheProgramWithoutSoundFiles) {
    const auto stops = [](auto call, const std::string& line) {
        // The expected text is a regular expression, which is why the brackets around the file
        // name are escaped.
        EXPECT_EXIT(PrintingToTheErrorStream(call), testing::ExitedWithCode(kNoResourcesExitCode),
                    "FATAL: Could not open resource file \\(" + line + "\\)");
    };
    stops([] { OpenResourceFile(); }, "English.DLG");
    stops(FreshText, "English.LNG");
    Install(drive, "lib/English");
    // Nine bytes let the file be opened but not read to its end, and the message says "reading"
    // for that case.
    drive.Write("lib/English.LNG", drive.Read("lib/English.LNG").substr(0, 9));
    stops(FreshText, "reading English.LNG");
}

}  // namespace
}  // namespace tui
