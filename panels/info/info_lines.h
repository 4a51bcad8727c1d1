#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "app/settings/view_modes.h"

namespace panels {

// Where the text below the figures comes from.
enum class InfoTextKind : std::uint8_t { DirInfo, FileIdDiz, Description, ReadMe, ReadTxt, ReadMeTxt };

// What the information panel shows; a drive fills it in. An empty line is left out. All but `path` and `textLines` are
// captions, with "~" around what is highlighted.
struct TInfoLines {
    std::string title;
    std::string path;
    std::string contents;
    std::string freeSpace;
    std::string totalSpace;
    std::string volumeLabel;
    std::string serialNumber;
    std::string fileSystem;
    std::string totalMemory;
    std::string programMemory;
    std::string unusedMemory;
    std::string ems;
    std::string xms;
    std::vector<std::string> textLines;
    InfoTextKind textKind = InfoTextKind::DirInfo;
};

// For a directory of a disk; an empty one is the current one.
void FillInfoLines(std::string_view directory, TInfoLines& lines, host::Flags<app::DisplayFlag> flags);
// The memory of the machine, and EMS and XMS where a driver has them.
void FillMemoryLines(TInfoLines& lines);
// Makes the description of a file the text.
void ReadInfoDescription(std::string_view path, TInfoLines& lines);

// "~3~ files with ~1,024~ bytes", or that there are none.
std::string FormatContentsLine(std::int64_t count, std::int64_t bytes);
// The name of the file that a text of this kind comes from; empty for a description.
std::string_view InfoFileName(InfoTextKind kind);

}  // namespace panels
