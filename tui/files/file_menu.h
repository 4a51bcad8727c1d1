#pragma once

#include <string>
#include <string_view>

namespace tui {

struct FileMenu {
    std::string directory;
    std::string masks;    // a list, as `MatchFilterList` takes it
    std::string current;  // the name at which the menu opens
    bool hotKeys = true;
    bool offerOther = false;  // an entry for a file from elsewhere, with the key Space
    bool offerNone = false;   // an entry for no file at all, with the key Backspace
};

struct FileMenuChoice {
    enum class Kind { Cancelled, File, Other, None };

    Kind kind = Kind::Cancelled;
    std::string path;  // of the file
};

// Offers the files of a directory that match and are not empty, as a pop-up menu.
FileMenuChoice SelectFileFromMenu(const FileMenu& request);

// "DARK BLUE.PAL" becomes "Dark Blue.Pal".
std::string ProperCase(std::string_view text);

}  // namespace tui
