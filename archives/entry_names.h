#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace archives {

// An entry's name as the archive drive shows it, and as its key for matching.
struct EntryPath {
    std::string path;     // "\docs\read.me", and "\docs\" for a directory; "\" for the root itself, which lists nothing
    std::string key;      // the same in capitals, with every "\." made "\"
    bool climbs = false;  // the stored name goes up with "..": it is shown where it lands, and never unpacked

    bool NamesRoot() const { return path == "\\"; }
};

// A name that is valid UTF-8 reads as a file of that name on disk would; any other is cp866 as it stands. "/" and "\"
// both part the names. "." and ".." are no names of their own: "./a" is "\a", and nothing lies above the root, so
// that no name of an archive leads outside it.
EntryPath MakeEntryPath(std::string_view stored, bool isDirectory);

// Each name of a stored path in turn, as the archive holds it: "/" and "\" part them, and empty names and "." are
// passed over.
void ForEachStoredName(std::string_view stored, const std::function<void(std::string_view)>& each);

}  // namespace archives
