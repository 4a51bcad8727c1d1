#pragma once

#include <optional>
#include <string>
#include <vector>

#include "desk/cdplayer/cd_player.h"

// The lists of the CD player: the disc's tracks with their lengths and titles, and the program that it plays.

namespace desk {

// One line for each character of `tracks`, whose code is a track number: a number, the track's length and a title.
// By track, the number and the title are the track's; otherwise the number is the place and the title that of the
// track of that number.
std::vector<std::string> MakeTrackList(const TCdPlayer& player, const std::string& tracks, bool byTrack);

// A track chosen from the disc's list, or none.
std::optional<int> ChooseTrack(const TCdPlayer& player, int focusedTrack);
// The program as the user edited it, or none when cancelled.
std::optional<std::string> EditProgramme(const TCdPlayer& player);
// Writes the program for the disc, one track a line counted from the disc's first.
bool SaveProgramme(const TCdPlayer& player, const std::string& tracks);

}  // namespace desk
