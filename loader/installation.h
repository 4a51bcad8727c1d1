#pragma once

#include <optional>
#include <string>

namespace loader {

// Where Korvalith's own files are. A build tree and an installed copy are laid out alike: bin/ and lib/korvalith/.
struct Installation {
    std::string loader;
    std::string library;

    static std::optional<Installation> Find();

    std::string Program() const { return library + "/qv"; }
};

// Points QV at the user's directory unless it is set, and lays the default files there the first time.
void PrepareStartDirectory(const Installation& installation);

}  // namespace loader
