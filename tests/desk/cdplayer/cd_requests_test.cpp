/*
 * Checks the request blocks that CdDrive sends through a CdDriver and the answers it reads from
 * them. SimulatedDrive records each request as it was sent and then fills in the status and the
 * control block at byte 20. The main test switches the drive's flags between calls, so its steps
 * depend on their order. The arithmetic on disc times and the kernel driver without drives are
 * tested apart.
 */
#include "desk/cdplayer/cd_requests.h"
#include "desk/cdplayer/kernel_cd_driver.h"

#include <gtest/gtest.h>

#include <vector>

namespace desk {
namespace {

// A drive with an audio disc of three tracks, of which the last holds data; it answers as the extensions do.
class SimulatedDrive final : public CdDriver {
public:
    int InstallCheck(int& firstDrive) override {
        firstDrive = 3;
        return loaded ? 1 : 0;
    }

    void SendRequest(int, CdRequest& request) override {
        // The copy is taken before the answer is written, so the recorded blocks show what CdDrive
        // sent.
        requests.push_back(request);
        request[3] = 0;
        request[4] = 0;
        if (error != 0) {
            // Byte 3 carries the error code and the top bit of byte 4 marks the request as failed.
            request[3] = error;
            request[4] = 0x80;
            return;
        }
        if (request[2] != static_cast<std::uint8_t>(CdCommand::IoctlInput)) return;
        std::uint8_t* control = &request[20];
        switch (control[0]) {
            case 6: control[1] = doorOpen ? 1 : 0; break;
            // Disc times are stored as frame, second, minute, so this lead-out is 40 minutes and
            // 30 seconds.
            case 10: control[1] = 1, control[2] = 3, control[3] = 0, control[4] = 30, control[5] = 40; break;
            case 11: {
                const int track = control[1];
                control[2] = 0, control[3] = 2, control[4] = static_cast<std::uint8_t>(track * 10);
                control[6] = track == 3 ? TrackEntry::kDataTrack : 0;
                break;
            }
            // The track number is in BCD: 0x12 must be read as track 12, not 18.
            case 12: control[2] = 0x12, control[4] = 1, control[5] = 2, control[6] = 3; break;
            case 15: control[1] = paused ? 1 : 0; break;
            default: break;
        }
    }

    // This stands for the extensions being installed, not for a disc in the drive.
    bool loaded = true;
    bool doorOpen = false;
    bool paused = false;
    std::uint8_t error = 0;
    std::vector<CdRequest> requests;
};

TEST(CdRequests, FrameCountsOfPlayRequests) {
    // The count is the distance at 75 frames a second less 150 frames, and never below zero. From
    // 1:10 to 2:10 is 4500 - 150 = 4350; from 1:59 frame 70 to 2:02 frame 5 is 160 - 150 = 10.
    const std::tuple<RedBook, RedBook, std::int32_t> cases[] = {
        {{0, 10, 1}, {0, 12, 1}, 0}, {{0, 10, 1}, {0, 10, 2}, 4350}, {{70, 59, 1}, {5, 2, 2}, 10},
        {{0, 10, 1}, {0, 11, 1}, 0}, {{0, 10, 1}, {0, 5, 1}, 0},
    };
    for (const auto& [start, stop, frames] : cases) EXPECT_EQ(PlayFrameCount(start, stop), frames);

    int minute = 3, second = 10;
    // 3:10 less 1:20 borrows a minute and gives 1:50; adding 0:15 carries one and gives 2:05.
    SubMsf(minute, second, 1, 20);
    EXPECT_EQ(minute, 1);
    EXPECT_EQ(second, 50);
    AddMsf(minute, second, 0, 15);
    EXPECT_EQ(minute, 2);
    EXPECT_EQ(second, 5);
}

TEST(CdRequests, TheDriveAnswersThroughItsRequestBlocks) {
    SimulatedDrive driver;
    CdPlayState state;
    CdDrive drive(driver, 3, state);
    int first = 0;
    EXPECT_EQ(driver.InstallCheck(first), 1);

    EXPECT_TRUE(drive.DiscReady());
    const auto info = drive.DiscInfo();
    ASSERT_TRUE(info);
    EXPECT_EQ(info->highestTrack, 3);
    EXPECT_EQ(info->leadOut, (RedBook{0, 30, 40}));
    const auto track = drive.TrackInfo(2);
    ASSERT_TRUE(track);
    EXPECT_EQ(track->start, (RedBook{0, 2, 20}));
    EXPECT_EQ(drive.QChannel()->track, 12);

    driver.requests.clear();
    // Track 3 holds data, so the call fails before a play request goes out; looking up the tracks
    // still sends requests.
    EXPECT_FALSE(drive.PlayAudio(*drive.TrackInfo(3), *drive.TrackInfo(3)));
    for (const CdRequest& request : driver.requests)
        EXPECT_NE(request[2], static_cast<std::uint8_t>(CdCommand::PlayAudio));
    EXPECT_FALSE(state.playing);

    // Playing stops first, unless the drive is paused.
    driver.requests.clear();
    EXPECT_TRUE(drive.PlayAudio(*drive.TrackInfo(1), *drive.TrackInfo(2)));
    EXPECT_TRUE(state.playing);
    ASSERT_GE(driver.requests.size(), 3U);
    EXPECT_EQ(driver.requests[driver.requests.size() - 2][2], static_cast<std::uint8_t>(CdCommand::StopAudio));
    // The first byte is the length of the block: 22 bytes, ending with the four-byte frame count
    // at 18.
    EXPECT_EQ(driver.requests.back()[0], 22);
    driver.paused = true;
    driver.requests.clear();
    drive.PlayAudio(*drive.TrackInfo(1), *drive.TrackInfo(2));
    EXPECT_EQ(driver.requests.size(), 4U);  // two track infos, the status, the play

    driver.doorOpen = true;
    EXPECT_FALSE(drive.DiscReady());
    driver.doorOpen = false;
    driver.error = 2;
    EXPECT_FALSE(drive.DiscReady());
    EXPECT_FALSE(drive.DiscInfo());
    // Not every error means a missing disc: error 2 makes the drive unready, error 3 does not.
    driver.error = 3;
    EXPECT_TRUE(drive.DiscReady());

    driver.loaded = false;
    EXPECT_EQ(driver.InstallCheck(first), 0);
}

}  // namespace
}  // namespace desk

namespace desk {
namespace {

TEST(KernelCdDriver, WithoutAMappedDriveThereAreNoExtensionsAndRequestsFail) {
    TKernelCdDriver driver(std::map<int, std::unique_ptr<host::CdRomDevice>>{});
    int first = -1;
    EXPECT_EQ(driver.InstallCheck(first), 0);
    CdPlayState state;
    CdDrive drive(driver, 3, state);
    EXPECT_FALSE(drive.DiscInfo());
    // The answer refers to the last request, so DiscInfo must have failed first.
    EXPECT_TRUE(drive.LastErrorMeansNoDisc());
}

}  // namespace
}  // namespace desk
