/*
 * Runs a TCdPlayer on a simulated disc of four 180-second tracks and checks what it asks of the
 * drive and what it shows. Neither the disc nor the clock moves by itself: a test sets the
 * position, advances the clock and calls PeriodicUpdate, where the player reacts. Play requests
 * are judged by their start second in drive.plays, so 2, 182, 362 and 542 stand for tracks 1 to 4.
 * The large digits and the keypad entry are tested without a drive.
 */
#include "desk/cdplayer/cd_player.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "desk/cdplayer/cd_track_keypad.h"
#include "tests/desk/cdplayer/playing_drive.h"
#include "tests/support/host/scripted_clock.h"

namespace desk {
namespace {

class CdPlayer : public testing::Test {
protected:
    CdPlayer() : player(drive, 4, state, settings) { settings.options = {}; }

    // Lets the disc play on to a second, and the player look at it once the guard time has passed.
    void PlayOnTo(int second) {
        // The position is set before the update, because the update asks the drive for it;
        // advancing the clock does not move the simulated disc.
        drive.position = second;
        clock.Advance(6 * host::kSecond);  // past the guard of any step, and of a disc that was found
        player.PeriodicUpdate();
    }

    // Just before the end of the track that was last started.
    int EndOfPlayedTrack() const {
        // The last play request must have begun at a track start: 182 gives 362 - 1 = 361. The
        // last track has no successor, so its end comes from the lead-out: 722 - 1 = 721. At least
        // one play request must exist.
        for (std::size_t i = 0; i + 1 < drive.starts.size(); ++i) {
            if (drive.starts[i] == drive.plays.back()) return drive.starts[i + 1] - 1;
        }
        return drive.leadOut - 1;
    }

    test::ScriptedClock clock;
    // The drive, the state and the settings are handed to the player, so they are declared before
    // it and outlive it. Tests change the settings after construction and the player follows them.
    test::PlayingDrive drive;
    CdPlayState state;
    app::CdPlayerSettings settings;
    TCdPlayer player;
};

TEST_F(CdPlayer, ReadingTheDiscShowsItsTrackCountAndLength) {
    player.ReadDisc();
    EXPECT_EQ(player.TrackCount(), 4);
    EXPECT_EQ(player.TrackLength(2), (std::pair{3, 0}));
    EXPECT_EQ(player.Shown().track, 4);
    // The tracks run from second 2 to the lead-out at 722, which is 720 seconds or 12 minutes.
    EXPECT_EQ(player.Shown().minute, 12);
    EXPECT_EQ(player.State(), PlayerState::DiscWaiting);

    drive.lowest = 2;  // a disc must begin at track 1
    player.ReadDisc();
    EXPECT_FALSE(player.HasDisc());
}

TEST_F(CdPlayer, PauseStopsAndGoesOnFromTheSamePlace) {
    player.ReadDisc();
    player.Play();
    EXPECT_EQ(drive.plays.back(), 2);
    PlayOnTo(100);
    player.Pause();
    EXPECT_EQ(player.State(), PlayerState::Paused);
    EXPECT_FALSE(drive.playing);
    player.PeriodicUpdate();
    player.Pause();
    EXPECT_EQ(player.State(), PlayerState::Playing);
    // The new request starts at second 100, where the pause fell, and not at the track's start.
    EXPECT_EQ(drive.plays.back(), 100);
}

TEST_F(CdPlayer, NextAndPreviousTrackStopAtTheEnds) {
    player.ReadDisc();
    player.Play();
    player.PeriodicUpdate();
    player.NextTrack();
    EXPECT_EQ(drive.plays.back(), 182);
    EXPECT_EQ(player.CurrentTrack(), 2);
    // The first call goes back from track 2 to track 1; the second finds no earlier track and
    // stops the disc.
    player.PreviousTrack();
    player.PreviousTrack();
    EXPECT_EQ(player.State(), PlayerState::Stopped);
    EXPECT_EQ(player.Shown().track, 0);
}

TEST_F(CdPlayer, ForwardNearATracksEndJumpsIntoTheNextOne) {
    player.ReadDisc();
    player.Play();
    PlayOnTo(181);
    player.Forward();
    // A step is 15 seconds: 181 + 15 = 196, which lies past the start of track 2 at 182.
    EXPECT_EQ(drive.plays.back(), 196);
    PlayOnTo(300);
    player.Forward();
    EXPECT_EQ(drive.plays.back(), 315);
    player.Rewind();
    EXPECT_EQ(drive.plays.back(), 300);
}

TEST_F(CdPlayer, ShufflePlaysEveryTrackOncePerPass) {
    settings.playMode = app::CdPlayMode::Shuffle;
    player.ReadDisc();
    player.Play();
    // A multiset keeps duplicates, so a track played twice would show up in the comparison. The
    // first start is entered here, hence the later loop begins at index 1.
    std::multiset<int> played{drive.plays.back()};
    for (int step = 0; step < 3; ++step) PlayOnTo(EndOfPlayedTrack());
    for (std::size_t i = 1; i < drive.plays.size(); ++i) played.insert(drive.plays[i]);
    EXPECT_EQ(played, (std::multiset<int>{2, 182, 362, 542}));
    PlayOnTo(EndOfPlayedTrack());  // after the last place the disc stops, without repeat
    EXPECT_EQ(player.State(), PlayerState::Stopped);
}

TEST_F(CdPlayer, AProgrammePlaysItsEntriesInOrderThenStops) {
    player.ReadDisc();
    // A programme is a string whose characters are the track numbers themselves, not digits.
    player.PlayProgramme(std::string{3, 1, 3, 9});  // a track that the disc lacks is left out
    EXPECT_EQ(player.Programme(), (std::string{3, 1, 3}));
    EXPECT_EQ(drive.plays.back(), 362);
    PlayOnTo(drive.playTo - 1);
    EXPECT_EQ(drive.plays.back(), 2);
    PlayOnTo(drive.playTo - 1);
    EXPECT_EQ(drive.plays.back(), 362);
    // The option is set while the last entry plays, so it must be read when the programme ends.
    settings.options = app::CdOption::EjectAtEnd;
    PlayOnTo(drive.playTo - 1);
    EXPECT_EQ(drive.ejects, 1);
    EXPECT_EQ(player.State(), PlayerState::NoDisc);
}

TEST_F(CdPlayer, SingleTrackRepeatsWithTheRepeatOption) {
    settings.playMode = app::CdPlayMode::SingleTrack;
    settings.options = app::CdOption::Repeat;
    player.ReadDisc();
    player.SelectTrack(2);
    PlayOnTo(EndOfPlayedTrack());
    EXPECT_EQ(drive.plays, (std::vector<int>{182, 182}));
}

TEST_F(CdPlayer, LongTimesShowHoursAndMinutes) {
    drive.starts = {2};
    drive.leadOut = 130 * 60;
    settings.timeMode = app::CdTimeMode::DiscElapsed;
    player.ReadDisc();
    player.Play();
    // The track starts at second 2, so 7530 - 2 = 7528 seconds have elapsed, which is 2 hours and
    // 5 minutes. The minute field then holds the hours and the second field the minutes.
    PlayOnTo(125 * 60 + 30);
    EXPECT_EQ(player.Shown().minute, 2);
    EXPECT_EQ(player.Shown().second, 5);
}

TEST(CdBigDigits, NoDiscStopAndTime) {
    const auto none = BigDigits(kNoDiscTrack, 0, 0);
    EXPECT_EQ(none[1].substr(1, 3), "\xDC\xDC\xDC");
    EXPECT_EQ(none[1].substr(14, 3), "\xDC\xDC ");
    const auto stopped = BigDigits(0, 5, 5);
    // A row is 27 characters wide. Track 0 means stopped and leaves everything from column 10
    // blank, whatever time is passed.
    EXPECT_EQ(stopped[1].substr(10), std::string(17, ' '));
    const auto shown = BigDigits(7, 3, 9);
    EXPECT_EQ(shown[2][18], '\xDF');
    EXPECT_EQ(shown[0].substr(10, 3), "   ");  // no tens below 10 minutes
    EXPECT_EQ(shown[2].substr(24, 3), "\xDC\xDC\xDB");
}

}  // namespace
}  // namespace desk

namespace desk {
namespace {

TEST(CdTrackKeypad, DigitsAndTensMakeANumberOnTheDisc) {
    TrackEntryDigits few(4);
    EXPECT_EQ(few.Digit(3), 3);
    EXPECT_EQ(few.Digit(7), std::nullopt);  // past the disc: the entry starts again
    EXPECT_EQ(few.Digit(0), std::nullopt);

    TrackEntryDigits many(23);
    EXPECT_EQ(many.Typed(), "\xFE\xFE");
    many.Tens(2);
    EXPECT_EQ(many.Typed(), "2\xFE");
    EXPECT_EQ(many.Digit(1), 21);
    many.Tens(2);
    // The tens digit 2 and the digit 5 make 25, past the 23 tracks. The refusal also clears the
    // tens, so the 9 typed below counts as 9 and not 29.
    EXPECT_EQ(many.Digit(5), std::nullopt);
    EXPECT_EQ(many.Typed(), "\xFE\xFE");
    EXPECT_EQ(many.Digit(9), 9);
}

}  // namespace
}  // namespace desk
