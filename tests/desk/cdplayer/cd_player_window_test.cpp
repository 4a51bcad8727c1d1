/*
 * Tests the player window inside a running application, with a simulated drive in place of the
 * real CD driver. Keys and waits are queued on the terminal before the call that needs them, and
 * Play() runs what is queued. Results are read from the drive's play requests, from the window's
 * player, and from the title and programme files, whose names contain the disc id. Playback
 * belongs to the drive, so it can outlast a window.
 */
#include "desk/cdplayer/cd_player_window.h"

#include "core/streams/memory_stream.h"
#include "desk/cdplayer/cd_titles.h"
#include "desk/cdplayer/kernel_cd_driver.h"
#include "resources/app/commands.h"
#include "resources/desk/cd_player.h"
#include "tests/desk/cdplayer/playing_drive.h"
#include "tests/support/app/app_test.h"

namespace desk {
namespace {

class CdPlayerWindow : public test::AppTest {
protected:
    CdPlayerWindow() : previous_(SubstituteCdDriver(&drive)) {}
    // The earlier driver goes back before the member drive is destroyed, so the application never
    // keeps a pointer to a dead object.
    ~CdPlayerWindow() override { SubstituteCdDriver(previous_); }

    TCdPlayerWindow* Window() { return desktop.Find<TCdPlayerWindow>(); }

    test::PlayingDrive drive;

private:
    CdDriver* previous_;
};

TEST_F(CdPlayerWindow, PlaysOnAfterTheWindowClosesAndShowsTheTrackTitle) {
    OpenCdPlayer();
    ASSERT_TRUE(Window());
    // The title file is named after the disc id, so the first window is opened to learn the id.
    // The file is then written before the second window opens and shows it.
    const std::uint32_t id = Window()->Player().DiscId();
    char name[16];
    std::snprintf(name, sizeof name, "CD/%08X.CD", id);
    WriteOwnFile(name, "title:  Songs  \n01: Overture; the long one\n2: Second\n");
    Press("Esc");
    EXPECT_FALSE(Window());

    OpenCdPlayer();
    terminal.WaitFor("Songs");
    Press("P");
    ASSERT_FALSE(drive.plays.empty()) << terminal.Text();
    EXPECT_EQ(drive.plays.back(), 2);
    terminal.Idle(2 * host::kSecond);
    terminal.WaitFor("Overture");
    Play();
    EXPECT_FALSE(terminal.Shows("the long one"));
    Press("Esc");
    EXPECT_FALSE(Window());
    EXPECT_TRUE(drive.playing);

    OpenCdPlayer();
    // The new window did not start the disc itself: it takes over the playback that the closed one
    // left running.
    EXPECT_EQ(Window()->Player().State(), PlayerState::Playing);
    Press("2");
    ASSERT_FALSE(drive.plays.empty());
    EXPECT_EQ(drive.plays.back(), 182);
    Press("S");
    EXPECT_FALSE(drive.playing);
}

}  // namespace
}  // namespace desk

namespace desk {
namespace {

TEST_F(CdPlayerWindow, AProgramIsEditedSavedAndPlayed) {
    OpenCdPlayer();
    ASSERT_TRUE(Window());
    // Add track 3, then track 1, save, and play.
    terminal.Press("O").WaitFor("Tracks").Press("Alt+A").WaitFor("3:00").Press("Down Down Enter");
    // Enter without arrow keys takes the first line of the list, which is track 1.
    terminal.Press("Alt+A").Press("Enter").Press("Alt+S").Press("Enter");
    Play();
    ASSERT_FALSE(drive.plays.empty());
    EXPECT_EQ(drive.plays.back(), 362);
    EXPECT_EQ(Window()->Player().Programme(), (std::string{3, 1}));
    // The name takes 3 + 8 + 4 = 15 characters and its terminator, which fills the 16 bytes
    // exactly.
    char name[16];
    std::snprintf(name, sizeof name, "CD/%08X.TRK", Window()->Player().DiscId());
    EXPECT_EQ(ReadOwnFile(name), "3\r\n1\r\n");
}

}  // namespace
}  // namespace desk

namespace desk {
namespace {

TEST_F(CdPlayerWindow, TheWindowComesBackWithItsProgramFromTheDesktop) {
    RegisterCdPlayer();
    OpenCdPlayer();
    ASSERT_TRUE(Window());
    Window()->Player().PlayProgramme(std::string{2, 4});
    core::TMemoryStream stream;
    stream.Put(Window());
    Press("Esc");
    ASSERT_FALSE(Window());

    // A new stream over the same bytes reads from the beginning, while the first one stands at its
    // end after the Put.
    core::TMemoryStream again(stream.Bytes());
    auto loaded = again.Get<TCdPlayerWindow>();
    ASSERT_TRUE(loaded);
    EXPECT_EQ(loaded->Player().Programme(), (std::string{2, 4}));
    // The restored player stands on track 2 because that is the first entry of the programme.
    EXPECT_EQ(loaded->Player().CurrentTrack(), 2);
}

}  // namespace
}  // namespace desk

namespace desk {
namespace {

TEST_F(CdPlayerWindow, TheKeypadPlaysTheTrackTyped) {
    OpenCdPlayer();
    // With four tracks one digit completes the entry, so no further key is needed after the 3.
    terminal.Press("0").WaitFor("Track (1..4)").Press("3");
    Play();
    ASSERT_FALSE(drive.plays.empty());
    EXPECT_EQ(drive.plays.back(), 362);
}

}  // namespace
}  // namespace desk

namespace desk {
namespace {

TEST_F(CdPlayerWindow, WithSeveralDrivesAMenuChoosesOne) {
    drive.drives = 2;
    // The menu runs inside OpenCdPlayer, so the answer must be queued before the call. Leaving it
    // with Esc opens no window.
    terminal.WaitFor("F:").Press("Esc");
    OpenCdPlayer();
    EXPECT_FALSE(Window());
    terminal.WaitFor("E:").Press("F");
    OpenCdPlayer();
    EXPECT_TRUE(Window());
}

}  // namespace
}  // namespace desk

namespace desk {
namespace {

TEST_F(CdPlayerWindow, EditingTitlesOfANewDiscWritesTheTemplateAndOpensIt) {
    OpenCdPlayer();
    ASSERT_TRUE(Window());
    // The broadcast goes straight to the window, in place of a press on its titles button.
    tui::Message(Window(), tui::EventKind::Broadcast, Cmd::CdTitlesPressed);
    char name[16];
    std::snprintf(name, sizeof name, "CD/%08X.CD", Window()->Player().DiscId());
    EXPECT_EQ(ReadOwnFile(name), "TITLE:\r\n01:\r\n02:\r\n03:\r\n04:\r\n");
    EXPECT_EQ(sent.Count(Cmd::EditFile), 1);
}

}  // namespace
}  // namespace desk
