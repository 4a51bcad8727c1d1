#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace panels {

struct MadePath {
    // Whether the directory is there now. If not, the user has declined, or has been told why.
    bool exists = false;
    // Where a level above the last had to be made: the length of the full path's part that was there already. Else 0.
    std::size_t existingLength = 0;

    explicit operator bool() const { return exists; }
};

// Makes a directory and its missing parents. With `ask`, and if the confirmations say so, the user is asked first.
MadePath MakeDirPath(std::string_view path, bool ask);

// The names of a list that ";" separates, without the double quotes that may protect them.
std::vector<std::string> SplitDirectoryList(std::string_view list);

// Asks for names, and makes them in the current directory. Gives the first one's full path; empty when none was made.
std::string MakeDirectories();

}  // namespace panels
