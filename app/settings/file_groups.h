#pragma once

#include <array>
#include <string>
#include <string_view>

namespace app {

// The kinds of file that the panels tell apart by colour, in the order in which their masks are tried.
enum class FileTypeGroup {
    Archives,
    Sources,
    Texts,
    Databases,
    Temporary,
    Pictures,
    Configuration,
    Media,
    Fonts,
    Documents,
    Libraries,
};

inline constexpr int kFileTypeGroupCount = 11;

// Each group's extension masks, separated by ';'.
struct FileGroupSettings {
    FileGroupSettings();

    std::array<std::string, kFileTypeGroupCount> masks;
};

FileGroupSettings& GetFileGroups();

// A list without the separators and blanks at its ends.
std::string BareMasks(std::string_view masks);

}  // namespace app
