/*
 * Names, reads and writes the two text files kept for a disc. CdDiscId turns the track entries
 * into a checksum, and FileOf makes a path from it. ReadCdLines and WriteCdLines move whole lines,
 * while the parsing and formatting functions work on those lines without touching a file. Lines
 * that do not parse are skipped, so the rest of the file still counts.
 */
#include "desk/cdplayer/cd_titles.h"

#include <algorithm>

#include "core/files/files.h"
#include "core/files/text_reader.h"
#include "core/streams/crc32.h"
#include "core/text/letter_case.h"
#include "core/text/numbers.h"
#include "core/text/strings.h"

namespace desk {

using namespace core;

namespace {

constexpr std::string_view kDirectory = "CD\\";
constexpr std::string_view kTitleKey = "TITLE:";
constexpr std::size_t kTrackColon = 2;

// Accepts one to three digits with blanks around them: " 7" gives 7, while "-1", "" and "1234"
// give none. The length limit keeps value at 999 or less, so it cannot overflow.
std::optional<int> Decimal(std::string_view text) {
    std::string trimmed(text);
    TrimLeft(trimmed);
    TrimRight(trimmed);
    if (trimmed.empty() || trimmed.size() > 3) return std::nullopt;
    int value = 0;
    for (const char c : trimmed) {
        if (c < '0' || c > '9') return std::nullopt;
        value = value * 10 + (c - '0');
    }
    return value;
}

// The pieces are joined as they are, so startDirectory has to end with its own separator.
std::string FileOf(std::string_view startDirectory, std::uint32_t discId, std::string_view extension) {
    std::string id = HexLong(discId);
    UpStr(id);
    return std::string(startDirectory) + std::string(kDirectory) + id + std::string(extension);
}

}  // namespace

std::uint32_t CdDiscId(std::span<const TrackEntry> tracks) {
    std::uint32_t crc = 0;
    for (const TrackEntry& track : tracks) {
        // These bytes and their order decide the file names; changing them would cut discs off
        // from the files already saved. An empty list gives id 0.
        const std::uint8_t bytes[] = {track.start.frame, track.start.second, track.start.minute, 0, track.control};
        crc = UpdateCrc32(crc, bytes);
    }
    return crc;
}

std::string CdTitleFile(std::string_view startDirectory, std::uint32_t discId) {
    return FileOf(startDirectory, discId, ".CD");
}

std::string CdProgrammeFile(std::string_view startDirectory, std::uint32_t discId) {
    return FileOf(startDirectory, discId, ".TRK");
}

CdTitles ParseTitleLines(std::span<const std::string> lines, int trackCount) {
    CdTitles titles;
    titles.trackTitles.resize(static_cast<std::size_t>(std::clamp(trackCount, 0, kMaxTrackNumber)));
    for (const std::string& line : lines) {
        std::string head = line.substr(0, kTitleKey.size());
        UpStr(head);
        if (head == kTitleKey) {
            titles.discTitle = line.substr(kTitleKey.size());
            continue;
        }
        // The first colon must be at index 2: "07:Song" is track 7, "7:Song" is skipped, and
        // "12:A:B" keeps "A:B" as the title.
        if (line.find(':') != kTrackColon) continue;
        const auto number = Decimal(std::string_view(line).substr(0, kTrackColon));
        if (!number || *number < 1 || *number > static_cast<int>(titles.trackTitles.size())) continue;
        std::string title = line.substr(kTrackColon + 1);
        TrimLeft(title);
        TrimRight(title);
        titles.trackTitles[static_cast<std::size_t>(*number - 1)] = std::move(title);
    }
    return titles;
}

std::vector<std::string> TitleTemplate(std::string_view discTitle, int trackCount) {
    std::vector<std::string> lines{std::string(kTitleKey) + std::string(discTitle)};
    for (int track = 1; track <= std::min(trackCount, kMaxTrackNumber); ++track) {
        // Two digits put the colon where ParseTitleLines looks for it.
        lines.push_back(IntToStrFill(track, 2, '0') + ':');
    }
    return lines;
}

// Without a ";", find gives npos and substr keeps the whole title.
std::string ShownTitle(std::string_view title) { return std::string(title.substr(0, title.find(';'))); }

std::vector<int> ParseProgrammeLines(std::span<const std::string> lines, int trackCount) {
    std::vector<int> programme;
    for (const std::string& line : lines) {
        const auto number = Decimal(line);
        // Order and repeats are kept, so a track can stand in the programme twice.
        if (number && *number >= 1 && *number <= std::min(trackCount, kMaxTrackNumber)) programme.push_back(*number);
    }
    return programme;
}

std::vector<std::string> ProgrammeLines(std::span<const int> programme) {
    std::vector<std::string> lines;
    for (const int track : programme) lines.push_back(IntToStr(track));
    return lines;
}

std::vector<std::string> ReadCdLines(const std::string& path) {
    std::vector<std::string> lines;
    if (auto reader = TTextReader::Open(path)) {
        for (std::string line; reader->ReadLn(line);) lines.push_back(line);
    }
    return lines;
}

bool WriteCdLines(const std::string& path, std::span<const std::string> lines) {
    const std::size_t slash = path.find_last_of('\\');
    // The directory may be there already; the file's own write tells whether it could be made.
    if (slash != std::string::npos) (void)MkDirEx(path.substr(0, slash));
    std::string contents;
    for (const std::string& line : lines) contents += line + "\r\n";
    return static_cast<bool>(SaveFile(path, contents));
}

}  // namespace desk
