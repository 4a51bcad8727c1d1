#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

// QV.SPF names, for masks of files, the directories in which such files are looked for when a name does not lead to
// one by itself:
//
//     [*.h,*.hpp]
//     *C:\usr\include, +C:\src
//
// An entry's first character is its mark: "*" searches the directory's whole tree, "+" the directory and the
// directories right below it, and any other the directory alone.

namespace editor {

// Whether to go on; asked between the directories of a search.
using SearchGoesOn = std::function<bool()>;

// The full name of the file found, or empty. A missing file is made with its default text, which `defaultText`
// gives line by line, and gives nothing this time.
std::string FindInSearchPaths(std::string_view name, std::string_view pathsFile,
                              const std::vector<std::string>& defaultText, const SearchGoesOn& goOn = {});

// Below a directory, visited in the order of their full names; without `subtree` only one level down.
std::string SearchDirTree(const std::string& directory, std::string_view name, bool subtree,
                          const SearchGoesOn& goOn = {});

// The names that the text around a column may hold, in the order in which they are tried: parts of paths and whole
// paths, first with blanks inside them, then without.
std::vector<std::string> NameCandidates(std::string_view line, int column);

}  // namespace editor
