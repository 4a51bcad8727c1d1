#include "desk/cdplayer/cd_player.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "tests/support/host/scripted_clock.h"

namespace desk {
namespace {

// A drive with an audio disc that plays: the test moves its position, as time would.
class PlayingDrive final : public CdDriver {
public:
    // Track starts in seconds on the disc, and the lead-out.
    std::vector<int> starts{2, 182, 362, 542};
    int leadOut = 722;
    int lowest = 1;
    bool playing = false;
    bool paused = false;
    int position = 0;  // in seconds on the disc
    int playTo = 0;
    std::vector<int> plays;  // the start of every play request, in seconds
    int stops = 0;
    int ejects = 0;

    int InstallCheck(int& firstDrive) override {
        firstDrive = 4;
        return 1;
    }

    void SendRequest(int, CdRequest& request) override {
        request[3] = 0;
        request[4] = 1;
        std::uint8_t* control = &request[20];
        const auto put = [](std::uint8_t* at, int seconds) {
            at[0] = 0;
            at[1] = static_cast<std::uint8_t>(seconds % 60);
            at[2] = static_cast<std::uint8_t>(seconds / 60);
            at[3] = 0;
        };
        switch (static_cast<CdCommand>(request[2])) {
            case CdCommand::PlayAudio: {
                const int from = request[16] * 60 + request[15];
                const int frames = request[18] | request[19] << 8 | request[20] << 16;
                plays.push_back(from);
                position = from;
                playTo = from + (frames + 150) / 75;
                playing = true;
                paused = false;
                return;
            }
            case CdCommand::StopAudio:
                ++stops;
                paused = playing;
                playing = false;
                return;
            case CdCommand::IoctlOutput:
                if (control[0] == 0) ++ejects;
                return;
            case CdCommand::IoctlInput: break;
        }
        switch (control[0]) {
            case 6: control[1] = 0; break;
            case 10:
                control[1] = static_cast<std::uint8_t>(lowest);
                control[2] = static_cast<std::uint8_t>(starts.size());
                put(control + 3, leadOut);
                break;
            case 11: put(control + 2, starts.at(control[1] - 1u)), control[6] = 0; break;
            case 12: {
                int track = 1;
                while (track < static_cast<int>(starts.size()) && position >= starts[static_cast<std::size_t>(track)])
                    ++track;
                const int inTrack = std::max(0, position - starts[static_cast<std::size_t>(track - 1)]);
                control[2] = static_cast<std::uint8_t>(track / 10 << 4 | track % 10);
                control[4] = static_cast<std::uint8_t>(inTrack / 60), control[5] = static_cast<std::uint8_t>(inTrack % 60);
                control[8] = static_cast<std::uint8_t>(position / 60), control[9] = static_cast<std::uint8_t>(position % 60);
                break;
            }
            case 15: control[1] = paused ? 1 : 0; break;
            default: break;
        }
    }
};

class CdPlayer : public testing::Test {
protected:
    CdPlayer() : player(drive, 4, state, settings) { settings.options = {}; }

    // Lets the disc play on to a second, and the player look at it once the guard time has passed.
    void PlayOnTo(int second) {
        drive.position = second;
        clock.Advance(6 * host::kSecond);  // past the guard of any step, and of a disc that was found
        player.PeriodicUpdate();
    }

    // Just before the end of the track that was last started.
    int EndOfPlayedTrack() const {
        for (std::size_t i = 0; i + 1 < drive.starts.size(); ++i) {
            if (drive.starts[i] == drive.plays.back()) return drive.starts[i + 1] - 1;
        }
        return drive.leadOut - 1;
    }

    test::ScriptedClock clock;
    PlayingDrive drive;
    CdPlayState state;
    app::CdPlayerSettings settings;
    TCdPlayer player;
};

TEST_F(CdPlayer, ReadingTheDiscShowsItsTrackCountAndLength) {
    player.ReadDisc();
    EXPECT_EQ(player.TrackCount(), 4);
    EXPECT_EQ(player.TrackLength(2), (std::pair{3, 0}));
    EXPECT_EQ(player.Shown().track, 4);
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
    EXPECT_EQ(drive.plays.back(), 100);
}

TEST_F(CdPlayer, NextAndPreviousTrackStopAtTheEnds) {
    player.ReadDisc();
    player.Play();
    player.PeriodicUpdate();
    player.NextTrack();
    EXPECT_EQ(drive.plays.back(), 182);
    EXPECT_EQ(player.CurrentTrack(), 2);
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
    std::multiset<int> played{drive.plays.back()};
    for (int step = 0; step < 3; ++step) PlayOnTo(EndOfPlayedTrack());
    for (std::size_t i = 1; i < drive.plays.size(); ++i) played.insert(drive.plays[i]);
    EXPECT_EQ(played, (std::multiset<int>{2, 182, 362, 542}));
    PlayOnTo(EndOfPlayedTrack());  // after the last place the disc stops, without repeat
    EXPECT_EQ(player.State(), PlayerState::Stopped);
}

TEST_F(CdPlayer, AProgrammePlaysItsEntriesInOrderThenStops) {
    player.ReadDisc();
    player.PlayProgramme(std::string{3, 1, 3, 9});  // a track that the disc lacks is left out
    EXPECT_EQ(player.Programme(), (std::string{3, 1, 3}));
    EXPECT_EQ(drive.plays.back(), 362);
    PlayOnTo(drive.playTo - 1);
    EXPECT_EQ(drive.plays.back(), 2);
    PlayOnTo(drive.playTo - 1);
    EXPECT_EQ(drive.plays.back(), 362);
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
    PlayOnTo(125 * 60 + 30);
    EXPECT_EQ(player.Shown().minute, 2);
    EXPECT_EQ(player.Shown().second, 5);
}

TEST(CdBigDigits, NoDiscStopAndTime) {
    const auto none = BigDigits(kNoDiscTrack, 0, 0);
    EXPECT_EQ(none[1].substr(1, 3), "\xDC\xDC\xDC");
    EXPECT_EQ(none[1].substr(14, 3), "\xDC\xDC ");
    const auto stopped = BigDigits(0, 5, 5);
    EXPECT_EQ(stopped[1].substr(10), std::string(17, ' '));
    const auto shown = BigDigits(7, 3, 9);
    EXPECT_EQ(shown[2][18], '\xDF');
    EXPECT_EQ(shown[0].substr(10, 3), "   ");  // no tens below 10 minutes
    EXPECT_EQ(shown[2].substr(24, 3), "\xDC\xDC\xDB");
}

}  // namespace
}  // namespace desk
