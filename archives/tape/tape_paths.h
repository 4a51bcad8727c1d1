#pragma once

#include <optional>
#include <string>
#include <string_view>

// The names by which a tape catalogue and the directories inside it are known outside the tape drive: the panel's
// title ("AVT:TAPE7\GAMES"), the path that other views and the copy dialog see ("C:\ARVID\AVT:TAPE7\GAMES"), and
// a catalogue file with an inner path ("C:\ARVID\TAPE7.AVT:GAMES").

namespace archives {

struct TapeLocation {
    std::string catalogName;  // the catalogue file
    std::string innerPath;    // without a leading backslash; empty at the root
};

// "C:\ARVID\TAPE7.AVT:GAMES\OLD\" as the file and "GAMES\OLD"; the drive letter's colon is not taken for the mark.
TapeLocation SplitCatalogPath(std::string_view path);

// "AVT:TAPE7\GAMES\OLD", or "AVT:TAPE7\" at the root.
std::string TapeDirText(std::string_view catalogName, bool isAvt, std::string_view directory);
// "C:\ARVID\AVT:TAPE7\GAMES\OLD".
std::string TapeDirectoryPath(std::string_view catalogName, bool isAvt, std::string_view directory);

// A copy target inside a catalogue: "C:\ARVID\AVT:TAPE7\GAMES" gives C:\ARVID\TAPE7.AVT and "\GAMES". Nothing for a
// target with neither mark or with both.
std::optional<TapeLocation> ParseTapeTarget(std::string_view target);

}  // namespace archives
