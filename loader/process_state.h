#pragma once

#include <optional>
#include <string>
#include <vector>

namespace loader {

// The current directory and the environment: what travels from the program to a command, and back again.
struct ProcessState {
    std::string directory;
    std::vector<std::string> environment;  // NAME=value

    static ProcessState Current();
    // Makes it this process's. A directory that is gone gives way to the nearest one above it.
    void Adopt() const;

    // A shell cannot change its parent, so as its last act it has its state written to a file.
    bool Save(const std::string& path) const;
    static std::optional<ProcessState> Load(const std::string& path);

    // Takes over what a shell changed, but not what it only did to itself or could not represent.
    void TakeChanges(const ProcessState& shell);
};

}  // namespace loader
