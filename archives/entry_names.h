#pragma once

#include <string>
#include <string_view>

namespace archives {

// An entry's name as the archive drive shows it, and as its key for matching.
struct EntryPath {
    std::string path;  // "\docs\read.me", and "\docs\" for a directory
    std::string key;   // the same in capitals, with every "\." made "\"
};

// A name that is valid UTF-8 reads as a file of that name on disk would; any other is cp866 as it stands. "/" and "\"
// both part the names.
EntryPath MakeEntryPath(std::string_view stored, bool isDirectory);

}  // namespace archives
