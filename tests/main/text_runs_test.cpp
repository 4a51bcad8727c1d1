#include <string>

#include "resources/app/palettes.h"
#include "resources/desk/calendar.h"
#include "resources/desk/cd_player.h"
#include "resources/editor/editor.h"
#include "resources/fileops/uue.h"
#include "resources/panels/drive_menu.h"
#include "resources/tui/message_box.h"
#include "resources/tui/system_error.h"
#include "tests/support/main/main_app_test.h"
#include "tui/help/help_file.h"
#include "tui/help/help_topic.h"
#include "tui/resources/strings.h"

namespace korvalith {
namespace {

using namespace tui;
using TextRuns = test::MainAppTest;

// The texts and topics that the code reaches by counting on from a first one: a month, a colour, a kind of box.
struct TextRun {
    TextId first;
    int count;
};

TEST_F(TextRuns, EveryTextThatTheCodeCountsOnToExists) {
    const TextRun runs[] = {
        {Text::January, 12},
        {Text::InfoMonth1, 12},
        {Text::VgaBlack, 16},
        {Text::VgaRedLabel, 3},
        {Text::WarningTitle, 6},       // each BoxKind
        {Text::SystemErrorCancel, 3},  // Cancel, Retry, Ignore
        {Text::CdTrackElapsed, 4},     // each CdTimeMode
        {Text::SearchPathsLine926, Number(Text::SearchPathsLine948) - Number(Text::SearchPathsLine926) + 1},
        {Text::SearchPathsLine950, 1},  // the line before it is empty
        {Text::UnknownDrive, 5},        // DriveClass up to CdRom
        {Text::UnknownDrive + 9, 1},    // DriveClass::DiskImage
    };
    for (const auto& [first, count] : runs) {
        for (int i = 0; i < count; ++i) EXPECT_NE(GetString(first + i), "") << Number(first) << " + " << i;
    }
}

TEST_F(TextRuns, EveryKindOfMessageBoxHasATopic) {
    const std::unique_ptr<THelpFile> help = THelpFile::Open();
    ASSERT_NE(help, nullptr);
    const auto none = THelpTopic::NoHelp();
    none->SetWidth(70);
    for (int kind = 0; kind < 6; ++kind) {
        const auto topic = help->GetTopic(Help::WarningBox + kind);
        topic->SetWidth(70);
        EXPECT_NE(topic->GetLine(0), none->GetLine(0)) << kind;
    }
}

}  // namespace
}  // namespace korvalith
