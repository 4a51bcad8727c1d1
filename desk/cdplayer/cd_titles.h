#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "desk/cdplayer/cd_requests.h"

// The title database of the CD player: a title file and a programme file for each disc, named by its id.

namespace desk {

inline constexpr int kMaxTrackNumber = 99;

// The CRC-32 of the tracks' five-byte entries, from start value 0 and without the final inversion.
std::uint32_t CdDiscId(std::span<const TrackEntry> tracks);
// "CD\" and the id in eight hexadecimal digits, under the directory given.
std::string CdTitleFile(std::string_view startDirectory, std::uint32_t discId);
std::string CdProgrammeFile(std::string_view startDirectory, std::uint32_t discId);

struct CdTitles {
    std::string discTitle;
    std::vector<std::string> trackTitles;  // track 1 of the disc at index 0; as many as there are tracks
};

// "TITLE:" names the disc, "NN:" a track of 1 to 99; a track the disc does not have is left out, and a later line
// for the same track wins.
CdTitles ParseTitleLines(std::span<const std::string> lines, int trackCount);
// The lines of a title file for a disc that has none yet.
std::vector<std::string> TitleTemplate(std::string_view discTitle, int trackCount);
// What a title shows: the text before its first ";".
std::string ShownTitle(std::string_view title);

// One track number a line, counted from the disc's first track; a number outside the disc is left out.
std::vector<int> ParseProgrammeLines(std::span<const std::string> lines, int trackCount);
std::vector<std::string> ProgrammeLines(std::span<const int> programme);

// Lines in files: a missing file gives none. Writing makes the directory first; false when that fails.
std::vector<std::string> ReadCdLines(const std::string& path);
bool WriteCdLines(const std::string& path, std::span<const std::string> lines);

}  // namespace desk
