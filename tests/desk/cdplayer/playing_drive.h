/*
 * Simulates a CD drive at the level of request blocks, for tests of the player and its window.
 * SendRequest answers queries from the public fields, which tests set freely, and turns play, stop
 * and eject requests into changes of those fields and into counters. Time does not pass here:
 * position changes when a test sets it or a play request arrives.
 */
#pragma once

#include <algorithm>
#include <vector>

#include "desk/cdplayer/cd_requests.h"

namespace test {

// A drive with an audio disc that plays: the test moves its position, as time would.
class PlayingDrive final : public desk::CdDriver {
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
    int drives = 1;  // from E:

    int InstallCheck(int& firstDrive) override {
        firstDrive = 4;
        return drives;
    }

    void SendRequest(int, desk::CdRequest& request) override {
        request[3] = 0;
        request[4] = 1;
        // In a play request byte 20 belongs to the frame count, so that case returns before the
        // control block is looked at.
        std::uint8_t* control = &request[20];
        // Writes frame, second, minute and a zero: 182 seconds become 0, 2, 3, 0.
        const auto put = [](std::uint8_t* at, int seconds) {
            at[0] = 0;
            at[1] = static_cast<std::uint8_t>(seconds % 60);
            at[2] = static_cast<std::uint8_t>(seconds / 60);
            at[3] = 0;
        };
        switch (static_cast<desk::CdCommand>(request[2])) {
            case desk::CdCommand::PlayAudio: {
                const int from = request[16] * 60 + request[15];
                const int frames = request[18] | request[19] << 8 | request[20] << 16;
                plays.push_back(from);
                position = from;
                // The sender takes 150 frames off the distance, so they are added again: 180
                // seconds arrive as 13350 frames, and 13500 / 75 is 180.
                playTo = from + (frames + 150) / 75;
                playing = true;
                paused = false;
                return;
            }
            case desk::CdCommand::StopAudio:
                ++stops;
                // Must come before playing is cleared: stopping a playing disc pauses it, and a
                // second stop ends the pause.
                paused = playing;
                playing = false;
                return;
            case desk::CdCommand::IoctlOutput:
                if (control[0] == 0) ++ejects;
                return;
            case desk::CdCommand::IoctlInput: break;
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
                // Finds the last track that starts at or before the position: 361 is still track
                // 2, 362 is track 3.
                while (track < static_cast<int>(starts.size()) && position >= starts[static_cast<std::size_t>(track)])
                    ++track;
                // A position before the first start, such as 0, counts as the beginning of track
                // 1.
                const int inTrack = std::max(0, position - starts[static_cast<std::size_t>(track - 1)]);
                control[2] = static_cast<std::uint8_t>(track / 10 << 4 | track % 10);
                control[4] = static_cast<std::uint8_t>(inTrack / 60),
                control[5] = static_cast<std::uint8_t>(inTrack % 60);
                control[8] = static_cast<std::uint8_t>(position / 60),
                control[9] = static_cast<std::uint8_t>(position % 60);
                break;
            }
            case 15: control[1] = paused ? 1 : 0; break;
            default: break;
        }
    }
};

}  // namespace test
